// Requests handed to the UI thread: window calls from another copy of the program, and the end of
// the session that SIGTERM, SIGINT, SIGHUP (log-out), SIGQUIT and the display gone ask for.
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "drv/drv.h"
#include "drv/video.h"
#include "kernel32/instance.h"
#include "kernel32/progress.h"
#include "user32/queue.h"

namespace {
std::mutex g_lock;
std::condition_variable g_answered;
struct Request {
  int op;
  DWORD hwnd;
  int arg;
  int answer;
  bool done;
};
Request* g_request = nullptr;  // one at a time; the socket thread serves one client after another
std::atomic<bool> g_pending{false};
std::atomic<bool> g_end_asked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets atomics");
const int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// Once the session has ended, a program that neither finishes a file call nor looks for a message
// for this long is hung (a slow disk still finishes each write and flush): it is ended, with
// kHungExitCode. Far above a flush of the slowest disks met (2 s), well below the 90 s after
// which a session manager kills what still runs.
const int kHangMs = 15000;
const int kHungExitCode = 1;
// A program still running this long after its WM_ENDSESSION returned is ended, as Windows does.
const int kEndedMs = 900;
const int kLookMs = 100;
std::atomic<bool> g_told{false};  // every window's WM_ENDSESSION has returned

int answer(int op, HWND hwnd, int arg) {
  if (!window_from_handle(hwnd)) return -1;
  switch (op) {
    case W32_REMOTE_IS_ICONIC: return IsIconic(hwnd) ? 1 : 0;
    case W32_REMOTE_SHOW: return ShowWindow(hwnd, arg) ? 1 : 0;
    case W32_REMOTE_SET_FOREGROUND: return SetForegroundWindow(hwnd) ? 1 : 0;
    case W32_REMOTE_ENABLE: return EnableWindow(hwnd, arg) ? 1 : 0;
  }
  return -1;
}

// Runs on the socket's thread: waits until the UI thread has answered.
int handle_on_ui_thread(int op, DWORD hwnd, int arg) {
  Request request = {op, hwnd, arg, -1, false};
  std::unique_lock<std::mutex> lock(g_lock);
  g_request = &request;
  g_pending = true;
  if (const DrvVideo* video = drv().video) video->wake();
  bool done = g_answered.wait_for(lock, std::chrono::seconds(5), [&] { return request.done; });
  g_request = nullptr;
  g_pending = false;
  return done ? request.answer : -1;
}

// Lock-free atomics only: safe in a signal handler. The UI thread looks at them when it next
// looks for a message; the driver's waits end every quarter second at the latest.
void on_end_signal(int) {
  g_end_asked = true;
  g_pending = true;
}

void end_unless_ending() {
  unsigned seen = w32_progress();
  auto last_progress = std::chrono::steady_clock::now();
  auto told_at = last_progress;
  bool told_seen = false;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLookMs));
    auto now = std::chrono::steady_clock::now();
    if (w32_progress() != seen) {
      seen = w32_progress();
      last_progress = now;
    } else if (now - last_progress >= std::chrono::milliseconds(kHangMs)) {
      fprintf(stderr, "tintamo: no progress for %d ms after the end of the session: ended\n", kHangMs);
      _exit(kHungExitCode);
    }
    if (g_told && !told_seen) {
      told_seen = true;
      told_at = now;
    }
    if (told_seen && !queue_quit_posted() && now - told_at >= std::chrono::milliseconds(kEndedMs)) {
      fprintf(stderr, "tintamo: still running %d ms after the end of the session: ended\n", kEndedMs);
      _exit(0);
    }
  }
}

// As Windows ends a session: every top-level window is asked, then told, and the program ends by
// itself when its handlers return. A signal does not wait for an answer, so the end goes on
// whatever the answers are. The watchdog starts as the handlers are entered and ends only a
// program that hangs or does not end.
void end_session() {
  static bool ended = false;
  if (ended) return;
  ended = true;
  std::vector<HWND> windows;
  for (Window* w : top_levels()) windows.push_back(w->hwnd);
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_QUERYENDSESSION, 0, 0);
  std::thread(end_unless_ending).detach();
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_ENDSESSION, TRUE, 0);
  g_told = true;
}

void catch_end_signals() {
  struct sigaction action = {};
  action.sa_handler = on_end_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : kEndSignals) sigaction(signal_number, &action, nullptr);
}
}  // namespace

bool remote_has_pending() { return g_pending.load(std::memory_order_relaxed); }

void remote_serve_pending() {
  if (g_end_asked.exchange(false)) end_session();
  std::unique_lock<std::mutex> lock(g_lock);
  if (!g_request || g_request->done) {
    g_pending = g_end_asked.load();  // a signal since the look above
    return;
  }
  Request* request = g_request;
  lock.unlock();
  int result = answer(request->op, (HWND)(uintptr_t)request->hwnd, request->arg);
  lock.lock();
  request->answer = result;
  request->done = true;
  g_pending = g_end_asked.load();
  g_answered.notify_all();
}

void remote_start() {
  catch_end_signals();
  drv().video->on_display_lost(end_session);
  w32_serve_remote_windows(handle_on_ui_thread);
}
