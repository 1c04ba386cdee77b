/*
 * Supplies the driver's millisecond clock, which also counts time spent suspended, and its sleep.
 */
#include <time.h>

#include "drv/drv.h"

namespace {
uint32_t now_ms() {
  timespec ts;
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

void sleep_ms(uint32_t ms) {
  timespec ts = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
  // After a signal ts holds the time left, so the loop sleeps only the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}
}  // namespace

extern constexpr DrvClock sdl_clock = [] {
  DrvClock t{};
  t.now_ms = now_ms;
  t.sleep_ms = sleep_ms;
  return t;
}();
