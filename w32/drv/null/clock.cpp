/*
 * Keeps the test's time as an atomic millisecond counter and offers reading and sleeping through
 * the driver's clock table. The unsigned counter wraps to 0 after 4294967295.
 */
#include "drv/null/clock.h"

#include <atomic>

#include "drv/drv.h"

namespace {
std::atomic<uint32_t> g_now{1000000};
std::atomic<uint32_t> g_step{1};

// fetch_add returns the value before the step: from 1000000 with step 1, two reads give 1000000
// and 1000001.
uint32_t now_ms() { return g_now.fetch_add(g_step.load()) ; }
void sleep_ms(uint32_t ms) { g_now.fetch_add(ms); }
}  // namespace

void null_clock_set(uint32_t ms) { g_now.store(ms); }
void null_clock_advance(uint32_t ms) { g_now.fetch_add(ms); }
void null_clock_set_auto_step(uint32_t ms_per_read) { g_step.store(ms_per_read); }
uint32_t null_clock_peek() { return g_now.load(); }

extern constexpr DrvClock null_clock = [] {
  DrvClock t{};
  t.now_ms = now_ms;
  t.sleep_ms = sleep_ms;
  return t;
}();
