/*
 * Holds the driver in use, picked at the first drv() call unless drv_select ran before it.
 */
#include "drv/drv.h"

namespace {
const Driver* g_driver = nullptr;
}

const Driver& drv() {
  if (!g_driver) g_driver = &drv_default();
  return *g_driver;
}

void drv_select(const Driver& driver) { g_driver = &driver; }
