// Window calls from another copy of the program reach the UI thread and answer there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "../../w32/kernel32/instance.h"
#include "drv/drv.h"

namespace {
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

TEST(RemoteWindowTest, RequestsAreServedOnTheUiThread) {
  char folder[] = "/tmp/tintamo-remote-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  setenv("XDG_RUNTIME_DIR", folder, 1);
  drv_select(drv_null);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "Plain";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 800, 600, NULL, NULL, NULL, NULL);
  ShowWindow(hwnd, SW_SHOW);
  EnableWindow(hwnd, FALSE);
  SetTimer(hwnd, 1, 10, NULL);  // keeps the loop below turning

  struct Answers {
    int iconic, enable, unknown;
  } answers = {-2, -2, -2};
  std::atomic<bool> done{false};
  DWORD id = (DWORD)(uintptr_t)hwnd;
  std::thread other([&] {
    answers.iconic = w32_remote_window(W32_REMOTE_IS_ICONIC, id, 0);
    answers.enable = w32_remote_window(W32_REMOTE_ENABLE, id, TRUE);
    answers.unknown = w32_remote_window(W32_REMOTE_SET_FOREGROUND, id + 1000, 0);
    done = true;
  });
  MSG msg;
  while (!done && GetMessageA(&msg, NULL, 0, 0)) DispatchMessageA(&msg);
  other.join();
  EXPECT_EQ(answers.iconic, 0);
  EXPECT_EQ(answers.enable, 1);  // it was disabled
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  EXPECT_EQ(answers.unknown, -1);  // not a window of the copy that serves
}
}  // namespace
