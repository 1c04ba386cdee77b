// Tick count and sleep, from the driver's clock.
#include <windows.h>

#include "drv/drv.h"
#include "kernel32/resource.h"
#include "kernel32/wait_notice.h"

namespace {
W32ThreadWaits g_thread_waits = nullptr;
}

void w32_on_thread_wait(W32ThreadWaits notice) { g_thread_waits = notice; }

DWORD WINAPI GetTickCount(void) {
  if (g_thread_waits) g_thread_waits(0);
  return drv().clock->now_ms();
}

// The time given away unpacks resources stored packed first, while any are left and time remains.
void WINAPI Sleep(DWORD dwMilliseconds) {
  if (g_thread_waits) g_thread_waits(dwMilliseconds);
  DWORD start = drv().clock->now_ms(), spent = 0;
  while (spent < dwMilliseconds && w32_unpack_next_resources()) spent = drv().clock->now_ms() - start;
  if (spent < dwMilliseconds) drv().clock->sleep_ms(dwMilliseconds - spent);
}
