#include "drv/web/host.h"

#include <emscripten.h>

namespace {
// How long the program may keep the thread before the page paints and takes input again.
const double kLongestBusyMs = 12;
double g_last_yield = 0;

EM_ASYNC_JS(void, host_wait, (int ms, int wakeable), { await WebHost.wait(ms, wakeable != 0); });
}  // namespace

void web_host_wait(uint32_t ms, bool wakeable) {
  host_wait(ms > 0x7fffffffu ? -1 : (int)ms, wakeable ? 1 : 0);
  g_last_yield = emscripten_get_now();
}

void web_host_breathe() {
  if (emscripten_get_now() - g_last_yield >= kLongestBusyMs) web_host_wait(0, false);
}
