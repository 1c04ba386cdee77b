/*
 * Finds a driver by name in a fixed table, and takes the program's own from the TINTAMO_DRIVER
 * environment variable.
 */
#include "drv/drv.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {
struct NamedDriver {
  const char* name;
  const Driver* driver;
};
const NamedDriver kDrivers[] = {{"sdl", &drv_sdl}, {"null", &drv_null}};

[[noreturn]] void no_such_driver(const char* name) {
  fprintf(stderr, "TINTAMO_DRIVER=%s: there is no such driver; the drivers are", name);
  // The first entry is known by its address and gets no comma, so the list reads "sdl, null".
  for (const NamedDriver& d : kDrivers) fprintf(stderr, "%s %s", &d == kDrivers ? "" : ",", d.name);
  fprintf(stderr, "\n");
  exit(2);
}
}  // namespace

const Driver* drv_named(const char* name) {
  for (const NamedDriver& d : kDrivers)
    if (strcmp(d.name, name) == 0) return d.driver;
  return nullptr;
}

const Driver& drv_default() {
  const char* name = getenv("TINTAMO_DRIVER");
  // A variable set to nothing counts as unset.
  if (!name || !*name) name = "sdl";
  const Driver* driver = drv_named(name);
  if (!driver) no_such_driver(name);
  return *driver;
}
