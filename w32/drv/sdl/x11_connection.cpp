#include "drv/sdl/x11_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace {
void (*g_lost)() = nullptr;
bool g_handling = false;

[[noreturn]] void end_run() {
  if (!g_handling && g_lost) {
    g_handling = true;
    g_lost();
  }
  _exit(0);
}

int on_io_error(Display*) { end_run(); }

// Xlib's own handler ends the process on any request that failed (the window destroyed by
// another client among them) before anything is stored.
int on_request_error(Display*, XErrorEvent*) { end_run(); }
}  // namespace

void x11_watch_connection(void (*lost)()) {
  g_lost = lost;
  XSetIOErrorHandler(on_io_error);
  XSetErrorHandler(on_request_error);
}
