// Timers of the sdl driver: a thread of its own per timer, woken at absolute deadlines.
#pragma once

#include "drv/audio.h"

uint32_t sdl_timer_start(uint32_t period_ms, bool periodic, DrvTimerTick tick, uintptr_t a,
                         uintptr_t b);
bool sdl_timer_stop(uint32_t id);
void sdl_timer_stop_all();
