#include "drv/drv.h"

#include <stdlib.h>
#include <string.h>

const Driver& drv_default() {
  const char* name = getenv("TINTAMO_DRIVER");
  return (name && strcmp(name, "null") == 0) ? drv_null : drv_sdl;
}
