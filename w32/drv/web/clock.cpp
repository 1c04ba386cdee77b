#include <emscripten.h>

#include "drv/drv.h"
#include "drv/web/host.h"

namespace {
uint32_t now_ms() { return (uint32_t)(uint64_t)emscripten_get_now(); }

// The page goes on (input, timers, painting) while the program sleeps.
void sleep_ms(uint32_t ms) { web_host_wait(ms, false); }
}  // namespace

extern const DrvClock web_clock = {now_ms, sleep_ms};
