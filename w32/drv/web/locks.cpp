// Named locks across the tabs of the site (Web Locks). A tab that finds the program's lock taken
// says so in a box and leaves the other tab alone; the lock goes with the tab that holds it.
#include <emscripten.h>

#include "drv/drv.h"
#include "drv/video.h"

namespace {
const char kAlreadyOpen[] =
    "Tintamo is already open in another tab or window of this browser.\n\n"
    "Colour there, or close it and load this page again.";

// The browser's own box: the program's window is not there to show one.
EM_JS(void, host_alert, (const char* text, const char* caption),
      { WebHost.messageBox(UTF8ToString(text), UTF8ToString(caption), false); });
EM_ASYNC_JS(int, host_hold_lock, (const char* name), { return await WebHost.holdLock(UTF8ToString(name)) ? 1 : 0; });

bool hold(const char* name) {
  if (host_hold_lock(name)) return true;
  host_alert(kAlreadyOpen, "Tintamo");
  return false;
}
}  // namespace

extern const DrvNamedLocks web_locks = {hold};
