// Named locks across the tabs of the site (Web Locks). A tab that finds the program's lock taken
// says so in the program's box and leaves the other tab alone; the lock goes with the tab that
// holds it.
#include <emscripten.h>

#include "drv/drv.h"

namespace {
const char kAlreadyOpen[] =
    "Tintamo is already open in another tab or window of this browser.\n\n"
    "Colour there, or close it and load this page again.";

EM_ASYNC_JS(int, host_hold_lock, (const char* name), { return await WebHost.holdLock(UTF8ToString(name)) ? 1 : 0; });

bool hold(const char* name) { return host_hold_lock(name) != 0; }
}  // namespace

extern constexpr DrvNamedLocks web_locks = [] {
  DrvNamedLocks t{};
  t.hold = hold;
  t.held_elsewhere_text = kAlreadyOpen;
  t.held_elsewhere_caption = "Tintamo";
  return t;
}();
