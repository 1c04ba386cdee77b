// What a thread's wait outside the message loop (a sleep, a poll of the tick count) tells the
// screen, so that a change it holds back for the next refresh is not held through the wait.
#pragma once

#include <stdint.h>

// ms: how long the thread is about to wait; 0 for a poll.
typedef void (*W32ThreadWaits)(uint32_t ms);
void w32_on_thread_wait(W32ThreadWaits notice);
