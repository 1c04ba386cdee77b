// Requests handed to the UI thread: window calls from another copy of the program, and the close
// that SIGTERM and SIGHUP (logout) ask for.
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "drv/drv.h"
#include "drv/video.h"
#include "kernel32/instance.h"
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
volatile sig_atomic_t g_close_signal = 0;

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

void on_close_signal(int) {
  g_close_signal = 1;
  g_pending = true;
}
}  // namespace

bool remote_has_pending() { return g_pending.load(std::memory_order_relaxed); }

void remote_serve_pending() {
  if (g_close_signal) {
    g_close_signal = 0;
    input_close_main_window();
  }
  std::unique_lock<std::mutex> lock(g_lock);
  if (!g_request || g_request->done) {
    g_pending = g_request != nullptr && !g_request->done;
    return;
  }
  Request* request = g_request;
  lock.unlock();
  int result = answer(request->op, (HWND)(uintptr_t)request->hwnd, request->arg);
  lock.lock();
  request->answer = result;
  request->done = true;
  g_pending = false;
  g_answered.notify_all();
}

void remote_start() {
  struct sigaction action = {};
  action.sa_handler = on_close_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  w32_serve_remote_windows(handle_on_ui_thread);
}
