// The thread's message queue: posted messages, then WM_QUIT, then input, then WM_PAINT, then
// WM_TIMER, as Windows hands them out. Other threads may post; everything else is UI thread.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "drv/drv.h"
#include "drv/video.h"
#include "gdi32/screen.h"
#include "kernel32/progress.h"
#include "kernel32/resource.h"
#include "user32/queue.h"

namespace {
// Guards g_posted, which other threads append to through PostMessageA. The input queue and the
// quit state have no lock because only the UI thread touches them.
std::mutex g_posted_lock;
std::deque<MSG> g_posted;
// Kept equal to the size of g_posted and changed only under the lock, so an empty queue can be
// recognised without taking it.
std::atomic<int> g_posted_count{0};
// Raw input with a NULL hwnd; the receiving window is worked out when a message is taken, so focus
// or capture changes made by earlier messages still count.
std::deque<MSG> g_input;
// Cleared once WM_QUIT is taken, while g_quit_ever stays set for queue_quit_posted.
bool g_quit = false;
int g_quit_code = 0;
std::atomic<bool> g_quit_ever{false};
DWORD g_last_pump = 0;

// A range of 0 to 0 means no filter, as in the Windows API.
bool in_range(UINT msg, UINT min, UINT max) { return (min == 0 && max == 0) || (msg >= min && msg <= max); }

DWORD now() { return queue_time(); }

// The time stamp of queued messages: the time of the last look at the driver.
DWORD g_time = 0;

// Takes in what the driver, other threads and the timers have for the queue.
void pump() {
  w32_note_progress();
  g_time = now();
  if (const DrvVideo* video = drv().video) {
    DrvEvent event;
    while (video->poll(&event)) input_handle_event(event);
  }
  if (remote_has_pending()) remote_serve_pending();
  screen_flush_due();
}

bool take_posted(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  // A post racing with this unlocked read may be missed here; a later call finds it.
  if (g_posted_count.load(std::memory_order_relaxed) == 0) return false;
  std::lock_guard<std::mutex> lock(g_posted_lock);
  for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
    if (!in_range(it->message, min, max) || !window_matches_filter(filter, it->hwnd)) continue;
    *out = *it;
    if (remove) {
      g_posted.erase(it);
      g_posted_count.fetch_sub(1);
    }
    return true;
  }
  return false;
}

bool take_input(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  for (auto it = g_input.begin(); it != g_input.end();) {
    MSG routed = *it;
    routed.hwnd = input_target(*it, &routed.lParam);
    // Input without a receiver is dropped even when the caller only peeks, but a key still updates
    // the key state, so a release is not lost to GetKeyState.
    if (!routed.hwnd) {
      input_refused(*it);
      input_key_taken(*it);
      it = g_input.erase(it);
      continue;
    }
    // Keys without focus reach the active window as system keys.
    if (!GetFocus() && (routed.message == WM_KEYDOWN || routed.message == WM_KEYUP)) routed.message += 4;
    // The filter must see the final message: a second press that counts as a double-click is
    // tested as WM_LBUTTONDBLCLK, not WM_LBUTTONDOWN. Passing false leaves the remembered press
    // alone if the message is skipped.
    if (!in_range(input_press_message(routed, false), min, max) || !window_matches_filter(filter, routed.hwnd)) {
      ++it;
      continue;
    }
    routed.message = input_press_message(routed, remove);
    *out = routed;
    if (remove) {
      input_key_taken(*it);
      // Erased before WM_SETCURSOR is sent, since a handler that pumps messages could change
      // g_input and invalidate the iterator.
      g_input.erase(it);
      // The window under the pointer chooses the cursor before it sees the mouse message.
      Window* w = window_from_handle(out->hwnd);
      if (w && out->message >= WM_MOUSEFIRST && out->message <= WM_MOUSELAST && !GetCapture()) {
        send_message(w, WM_SETCURSOR, (WPARAM)out->hwnd, MAKELPARAM(HTCLIENT, out->message));
      }
    }
    return true;
  }
  return false;
}

// t: the queue's time now.
bool fetch(MSG* out, HWND filter, UINT min, UINT max, bool remove, DWORD t) {
  if (take_posted(out, filter, min, max, remove)) return true;
  // Only the message range is checked, so WM_QUIT is returned whatever window the caller filters
  // for.
  if (g_quit && in_range(WM_QUIT, min, max)) {
    *out = MSG{NULL, WM_QUIT, (WPARAM)g_quit_code, 0, g_time, input_cursor_pos()};
    if (remove) g_quit = false;
    return true;
  }
  if (!g_input.empty() && take_input(out, filter, min, max, remove)) return true;
  if (paint_any_pending() && in_range(WM_PAINT, min, max)) {
    if (HWND hwnd = paint_pending(filter)) {
      *out = MSG{hwnd, WM_PAINT, 0, 0, g_time, input_cursor_pos()};
      return true;  // stays until the window is validated
    }
  }
  if (timers_exist()) {
    if (timer_due(filter, min, max, t, out)) {
      // A peek without removal leaves the timer due, so the next call reports it again.
      if (remove) timer_restart(out->hwnd, out->wParam, t);
      return true;
    }
  }
  return false;
}
}  // namespace

DWORD queue_time() {
  const DrvVideo* video = drv().video;
  return video ? video->time_ms() : drv().clock->now_ms();
}

void queue_input(UINT msg, WPARAM wparam, LPARAM lparam, POINT pt) {
  g_input.push_back(MSG{NULL, msg, wparam, lparam, g_time, pt});
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  const DrvVideo* video = drv().video;
  DWORD t = now();
  // Where polling is costly, a tight peek loop looks at the driver only when the clock has moved
  // since the last look here.
  if (!video || video->poll_is_cheap || t != g_last_pump) {
    g_last_pump = t;
    pump();
  }
  MSG msg;
  if (!fetch(&msg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0, t)) return FALSE;
  if (lpMsg) *lpMsg = msg;
  return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  MSG msg;
  for (;;) {
    pump();
    if (fetch(&msg, hWnd, wMsgFilterMin, wMsgFilterMax, true, now())) break;
    screen_flush(false);
    DWORD t = now();
    DWORD wait = std::min(timer_wait_ms(t), screen_flush_due());
    // Something is already due, so go round again instead of sleeping.
    if (wait == 0) continue;
    // Idle: a run of packed resources is unpacked, and the wait kept short to come back for the next.
    if (w32_unpack_next_resources()) wait = std::min<DWORD>(wait, 1);
    const DrvVideo* video = drv().video;
    // With no driver to wait on, or a wait that reports failure, the loop would hang or spin
    // forever, so the program stops here.
    if (!video || !video->wait(wait)) {
      fprintf(stderr, "GetMessageA: nothing left that could ever wake the message loop\n");
      abort();
    }
  }
  if (lpMsg) *lpMsg = msg;
  return msg.message != WM_QUIT;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd && !window_from_handle(hWnd)) return FALSE;  // ERROR_INVALID_WINDOW_HANDLE
  {
    std::lock_guard<std::mutex> lock(g_posted_lock);
    g_posted.push_back(MSG{hWnd, Msg, wParam, lParam, g_time, input_cursor_pos()});
    g_posted_count.fetch_add(1);
  }
  // Wakes the driver after the message is queued and the lock released, so a loop woken from its
  // wait can find it.
  if (const DrvVideo* video = drv().video) video->wake();
  return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return send_message(window_from_handle(hWnd), Msg, wParam, lParam);
}

bool queue_quit_posted() { return g_quit_ever; }

void WINAPI PostQuitMessage(int nExitCode) {
  g_quit_ever = true;
  // Repeated calls before the message is taken yield one WM_QUIT carrying the last exit code.
  g_quit = true;
  g_quit_code = nExitCode;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg) return FALSE;
  UINT m = lpMsg->message;
  if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    int ch = input_char_of_key((int)lpMsg->wParam);
    // Posted messages are handed out before input, so the character arrives ahead of the next key
    // still waiting in g_input.
    if (ch) PostMessageA(lpMsg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, (WPARAM)ch, lpMsg->lParam);
  }
  return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  // A timer message with a callback in lParam goes to that function and bypasses the window
  // procedure.
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    ((TIMERPROC)lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, (DWORD)lpMsg->time);
    return 0;
  }
  Window* w = window_from_handle(lpMsg->hwnd);
  // The window may have been destroyed since the message was taken, or the message may have been
  // posted to no window.
  if (!w) return 0;
  return send_message(w, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

