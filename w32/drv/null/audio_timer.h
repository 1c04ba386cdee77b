// Timers of the null driver (the table's entries; tests use null_audio.h).
#pragma once

#include "drv/audio.h"

uint32_t null_timer_start(uint32_t period_ms, bool periodic, DrvTimerTick tick, uintptr_t a,
                          uintptr_t b);
bool null_timer_stop(uint32_t id);
void null_timer_stop_all();
