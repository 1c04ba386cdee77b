// Tick count and sleep, from the driver's clock.
#include <windows.h>

#include "drv/drv.h"

DWORD WINAPI GetTickCount(void) { return drv().clock->now_ms(); }

void WINAPI Sleep(DWORD dwMilliseconds) { drv().clock->sleep_ms(dwMilliseconds); }
