// The web driver's multimedia timers, run by the page between the program's turns.
#pragma once

#include <stdint.h>

#include "drv/audio.h"

uint32_t web_timer_start(uint32_t period_ms, bool periodic, DrvTimerTick tick, uintptr_t a, uintptr_t b);
bool web_timer_stop(uint32_t id);
void web_timers_shutdown();
// When the tick under way was due (emscripten_get_now's clock), or 0 outside a tick.
double web_tick_due();
