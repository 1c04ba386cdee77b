#include "drv/drv.h"

#include <stdlib.h>
#include <string.h>

namespace {
const Driver* g_driver = nullptr;
}

const Driver& drv() {
  if (!g_driver) {
    const char* name = getenv("TINTAMO_DRIVER");
    g_driver = (name && strcmp(name, "null") == 0) ? &drv_null : &drv_sdl;
  }
  return *g_driver;
}

void drv_select(const Driver& driver) { g_driver = &driver; }
