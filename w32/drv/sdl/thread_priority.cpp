/*
 * Moves the calling thread into SCHED_FIFO, ten steps above that class's lowest priority.
 */
#include "drv/sdl/thread_priority.h"

#include <pthread.h>
#include <sched.h>

bool sdl_ask_for_real_time() {
  sched_param param = {};
  param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}
