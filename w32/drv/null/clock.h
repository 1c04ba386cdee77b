// The null driver's clock: driven by the test. Every read moves it on by the auto step, so that
// code which polls the clock in a busy loop still sees time pass; a sleep moves it on by its length.
#pragma once

#include <stdint.h>

void null_clock_set(uint32_t ms);
void null_clock_advance(uint32_t ms);
void null_clock_set_auto_step(uint32_t ms_per_read);
uint32_t null_clock_peek();  // the time without moving it on
