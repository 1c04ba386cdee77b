// The messages a fill lets through while it spreads: one look at the queue per tick of the
// clock, so posted messages, timers and paints still come while the tick moves on.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "coloring/FillArea.h"
#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_driver.h"
#include "pages/ColorTable.h"
#include "pages/PageStore.h"

namespace {

int nPosted, nTimers;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_USER) nPosted++;
  if (msg == WM_TIMER) nTimers++;
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

// A blank 40 x 30 page (1,200 pixels: no frame before the last, so no wait for the tick) with
// five messages posted and a 5 ms timer running when the fill starts.
TEST(FillMessages, TheQueueIsLookedAtOnlyWhenTheTickHasMovedOn) {
  drv_select(drv_null);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "Counter";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, "Counter", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  ASSERT_NE(hwnd, (HWND)NULL);
  const LONG nWidth = 40, nHeight = 30;
  std::vector<BYTE> page(nWidth * nHeight, COLOR_BLANK);
  bmiDib.bmiHeader.biWidth = nWidth;
  bmiDib.bmiHeader.biHeight = nHeight;
  lpDib = page.data();

  struct Case {
    uint32_t nMsPerRead;
    int nPostedSeen;  // of the five
    bool bTimers;
  } const kCases[] = {
      {0, 0, false},  // the clock stands still: not one look at the queue
      {1, 5, true},   // it moves on at every pixel: every message comes through
  };
  for (const Case& c : kCases) {
    null_clock_set_auto_step(c.nMsPerRead);
    std::fill(page.begin(), page.end(), COLOR_BLANK);
    nPosted = nTimers = 0;
    for (int i = 0; i < 5; i++) PostMessageA(hwnd, WM_USER, 0, 0);
    SetTimer(hwnd, 1, 5, NULL);
    FillArea(20, 15, 7);
    KillTimer(hwnd, 1);
    EXPECT_EQ(std::count(page.begin(), page.end(), 7), nWidth * nHeight) << c.nMsPerRead;
    EXPECT_EQ(nPosted, c.nPostedSeen) << c.nMsPerRead;
    EXPECT_EQ(nTimers > 0, c.bTimers) << c.nMsPerRead;
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
  }
  lpDib = NULL;
  DestroyWindow(hwnd);
}

}  // namespace
