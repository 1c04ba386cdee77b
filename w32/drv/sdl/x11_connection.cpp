#include "drv/sdl/x11_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace {
void (*g_lost)() = nullptr;
bool g_handling = false;

int on_io_error(Display*) {
  if (!g_handling && g_lost) {
    g_handling = true;
    g_lost();
  }
  _exit(0);
}
}  // namespace

void x11_watch_connection(void (*lost)()) {
  g_lost = lost;
  XSetIOErrorHandler(on_io_error);
}
