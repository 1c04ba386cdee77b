// Tick count and sleep, from the driver's clock.
#include <windows.h>

#include "drv/drv.h"
#include "kernel32/resource.h"

DWORD WINAPI GetTickCount(void) { return drv().clock->now_ms(); }

// The time given away unpacks resources stored packed first, while any are left and time remains.
void WINAPI Sleep(DWORD dwMilliseconds) {
  DWORD start = drv().clock->now_ms(), spent = 0;
  while (spent < dwMilliseconds && w32_unpack_next_resources()) spent = drv().clock->now_ms() - start;
  if (spent < dwMilliseconds) drv().clock->sleep_ms(dwMilliseconds - spent);
}
