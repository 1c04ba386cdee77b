#include <emscripten.h>

#include "drv/drv.h"
#include "drv/web/host.h"
#include "drv/web/timers.h"

namespace {
uint32_t now_ms() { return (uint32_t)(uint64_t)emscripten_get_now(); }

// The page goes on (input, timers, painting) while the program sleeps. A timer's tick runs in a
// turn of the page's own, which cannot be handed over: there the sleep waits in place.
void sleep_ms(uint32_t ms) {
  if (!web_tick_due()) {
    web_host_wait(ms, false);
    return;
  }
  const double until = emscripten_get_now() + ms;
  while (emscripten_get_now() < until) {
  }
}
}  // namespace

extern constexpr DrvClock web_clock = [] {
  DrvClock t{};
  t.now_ms = now_ms;
  t.sleep_ms = sleep_ms;
  return t;
}();
