// Window timers: SetTimer and KillTimer; WM_TIMER comes from the queue when one is due.
#include <algorithm>
#include <vector>

#include "drv/drv.h"
#include "user32/queue.h"

namespace {
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT period;
  TIMERPROC proc;
  DWORD due;
};
std::vector<Timer> g_timers;
UINT_PTR g_next_thread_timer = 1;

// Unsigned tick arithmetic: true when t has reached due.
bool reached(DWORD t, DWORD due) { return (int32_t)(t - due) >= 0; }
}  // namespace

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (hWnd && !window_from_handle(hWnd)) return 0;
  if (uElapse < 10) uElapse = 10;  // USER_TIMER_MINIMUM
  if (uElapse > 0x7fffffff) uElapse = 0x7fffffff;
  DWORD now = queue_time();
  // Without a window the caller's id is ignored, so each such call makes a new timer.
  if (!hWnd) nIDEvent = g_next_thread_timer++;
  for (Timer& t : g_timers) {
    if (t.hwnd == hWnd && t.id == nIDEvent) {
      t.period = uElapse;
      t.proc = lpTimerFunc;
      t.due = now + uElapse;
      // 0 would mean failure, so a window's timer with id 0 is reported as 1, though it is stored
      // under 0.
      return nIDEvent ? nIDEvent : 1;
    }
  }
  g_timers.push_back(Timer{hWnd, nIDEvent, uElapse, lpTimerFunc, now + uElapse});
  return nIDEvent ? nIDEvent : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
    if (it->hwnd == hWnd && it->id == uIDEvent) {
      g_timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

bool timer_due(HWND filter, UINT min, UINT max, DWORD now, MSG* msg) {
  // A range of 0 to 0 lets every message through.
  if (!((min == 0 && max == 0) || (WM_TIMER >= min && WM_TIMER <= max))) return false;
  // The first match in list order is taken. It stays due until timer_restart moves its time on.
  for (const Timer& t : g_timers) {
    if (!reached(now, t.due) || !window_matches_filter(filter, t.hwnd)) continue;
    *msg = MSG{t.hwnd, WM_TIMER, t.id, (LPARAM)t.proc, now, input_cursor_pos()};
    return true;
  }
  return false;
}

void timer_restart(HWND hwnd, UINT_PTR id, DWORD now) {
  for (Timer& t : g_timers)
    if (t.hwnd == hwnd && t.id == id) t.due = now + t.period;
}

DWORD timer_wait_ms(DWORD now) {
  DWORD best = ~0u;
  for (const Timer& t : g_timers) {
    if (reached(now, t.due)) return 0;
    best = std::min(best, (DWORD)(t.due - now));
  }
  return best;
}

bool timers_exist() { return !g_timers.empty(); }

void timer_forget_window(HWND hwnd) {
  for (auto it = g_timers.begin(); it != g_timers.end();) it = it->hwnd == hwnd ? g_timers.erase(it) : it + 1;
}
