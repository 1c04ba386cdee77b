// The multimedia timer and the millisecond clock. The driver runs the timers; this file keeps
// the Win32 argument rules and the callback's signature.
#include <windows.h>
#include <mmsystem.h>

#include "drv/audio.h"
#include "drv/drv.h"

namespace {
const UINT PERIOD_MIN = 1;
const UINT PERIOD_MAX = 1000000;
const UINT TIME_KILL_SYNCHRONOUS = 0x0100;  // accepted: every kill here waits anyway

void CallTimeProc(uint32_t id, uintptr_t proc, uintptr_t user) {
  ((LPTIMECALLBACK)proc)((UINT)id, 0, (DWORD_PTR)user, 0, 0);
}
}  // namespace

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
  if (!ptc || cbtc < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  ptc->wPeriodMin = PERIOD_MIN;
  ptc->wPeriodMax = PERIOD_MAX;
  return TIMERR_NOERROR;
}

// Timers always run at 1 ms resolution here, so a period only needs to be in range.
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) {
  return uPeriod >= PERIOD_MIN && uPeriod <= PERIOD_MAX ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeEndPeriod(UINT uPeriod) {
  return uPeriod >= PERIOD_MIN && uPeriod <= PERIOD_MAX ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc,
                             DWORD_PTR dwUser, UINT fuEvent) {
  if (!lpTimeProc || uDelay < PERIOD_MIN || uDelay > PERIOD_MAX) return 0;
  if (fuEvent & ~(UINT)(TIME_PERIODIC | TIME_KILL_SYNCHRONOUS)) return 0;  // only function callbacks
  const DrvAudio* audio = drv().audio;
  if (!audio) return 0;
  return audio->timer_start(uDelay, (fuEvent & TIME_PERIODIC) != 0, CallTimeProc,
                            (uintptr_t)lpTimeProc, (uintptr_t)dwUser);
}

MMRESULT WINAPI timeKillEvent(UINT uTimerID) {
  const DrvAudio* audio = drv().audio;
  return audio && audio->timer_stop(uTimerID) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

DWORD WINAPI timeGetTime(void) { return drv().clock->now_ms(); }
