// When drawing reaches the display: large changes wait for the next refresh, small ones are
// coalesced into the next present. A driver that counts presents at a 16 ms refresh.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/video.h"

extern const DrvClock null_clock;
extern const DrvVideo null_video;

namespace {
int g_presents = 0;
RECT g_last;
uint32_t g_last_at = 0;

void counting_present(const uint32_t*, int, int x, int y, int w, int h) {
  ++g_presents;
  g_last = RECT{x, y, x + w, y + h};
  g_last_at = null_clock_peek();
}
uint32_t refresh16() { return 16; }

DrvVideo g_video;
Driver g_driver;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

class PacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_video = null_video;
    g_video.present = counting_present;
    g_video.refresh_ms = refresh16;
    g_driver = drv_null;
    g_driver.video = &g_video;
    drv_select(g_driver);
    null_clock_set_auto_step(0);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "Plain";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 800, 600, NULL, NULL, NULL, NULL);
    ShowWindow(hwnd_, SW_SHOW);
    ValidateRect(hwnd_, NULL);
    Fill(RECT{0, 0, 1, 1});  // a first present: the refresh interval starts now
    g_presents = 0;
  }
  void Fill(RECT r) {
    HDC dc = GetDC(hwnd_);
    FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(hwnd_, dc);
  }
  // Starts a refresh interval and draws a small change 3 ms into it; returns the interval's start.
  uint32_t HoldBack(RECT r) {
    null_clock_advance(20);
    Fill(RECT{0, 0, 1, 1});
    uint32_t start = null_clock_peek();
    g_presents = 0;
    null_clock_advance(3);
    Fill(r);
    return start;
  }
  HWND hwnd_;
};

TEST_F(PacingTest, SmallChangesWithinARefreshAreShownTogetherAtTheNext) {
  null_clock_advance(20);
  Fill(RECT{10, 10, 20, 20});
  EXPECT_EQ(g_presents, 1);  // a refresh has passed: shown at once
  Fill(RECT{30, 30, 40, 40});
  Fill(RECT{50, 50, 60, 60});
  EXPECT_EQ(g_presents, 1);  // within the same refresh: held back
  MSG msg;
  PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE);
  EXPECT_EQ(g_presents, 1);
  null_clock_advance(16);
  PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE);
  EXPECT_EQ(g_presents, 2);  // both, in one present
  EXPECT_EQ(g_last.left, 30);
  EXPECT_EQ(g_last.bottom, 60);
}

TEST_F(PacingTest, LargeChangeWaitsForTheRefreshAndIsShownAtOnce) {
  uint32_t start = null_clock_peek();
  null_clock_advance(5);
  Fill(RECT{70, 70, 730, 530});  // an animation frame of the page
  EXPECT_EQ(g_presents, 1);
  EXPECT_EQ(null_clock_peek() - start, 16u);  // slept to the refresh point, no longer
  Fill(RECT{70, 70, 730, 530});
  EXPECT_EQ(g_presents, 2);
  EXPECT_EQ(null_clock_peek() - start, 32u);
}
// Before a long wait on the user-interface thread: what is held back goes out now, unpaced.
TEST_F(PacingTest, GdiFlushShowsWhatIsHeldBackAtOnce) {
  null_clock_advance(20);
  Fill(RECT{10, 10, 20, 20});
  Fill(RECT{30, 30, 40, 40});  // held back for the next refresh
  ASSERT_EQ(g_presents, 1);
  uint32_t start = null_clock_peek();
  EXPECT_TRUE(GdiFlush());
  EXPECT_EQ(g_presents, 2);
  EXPECT_EQ(g_last.left, 30);
  EXPECT_EQ(null_clock_peek(), start);  // no sleep
  EXPECT_TRUE(GdiFlush());
  EXPECT_EQ(g_presents, 2);  // nothing left to show
}

// A button shown pressed, then a busy wait on the tick count outside the message loop (the
// keyboard's flash): the press reaches the display at its refresh point, during the wait.
TEST_F(PacingTest, HeldBackChangeIsShownWhileTheThreadPollsTheTickCount) {
  uint32_t start = HoldBack(RECT{480, 543, 533, 588});  // the button pressed
  ASSERT_EQ(g_presents, 0);
  null_clock_set_auto_step(1);
  DWORD end = GetTickCount() + 125;
  while (GetTickCount() < end) {
  }
  null_clock_set_auto_step(0);
  EXPECT_EQ(g_presents, 1);
  EXPECT_EQ(g_last.left, 480);
  EXPECT_EQ(g_last_at - start, 16u);  // at the refresh point, not before
}

// Sleeping through the refresh point: what is held back goes out before the sleep.
TEST_F(PacingTest, HeldBackChangeIsShownBeforeASleepThatPassesItsRefresh) {
  HoldBack(RECT{10, 10, 20, 20});
  Sleep(5);  // ends before the refresh point: still held back
  EXPECT_EQ(g_presents, 0);
  uint32_t before = null_clock_peek();
  Sleep(50);
  EXPECT_EQ(g_presents, 1);
  EXPECT_EQ(g_last_at, before);
}

// The tick count read on another thread leaves the screen to the thread that draws.
TEST_F(PacingTest, OtherThreadsReadingTheTickCountShowNothing) {
  HoldBack(RECT{10, 10, 20, 20});
  null_clock_advance(30);
  std::thread([] { GetTickCount(); Sleep(1); }).join();
  EXPECT_EQ(g_presents, 0);
  EXPECT_TRUE(GdiFlush());
  EXPECT_EQ(g_presents, 1);
}

// Buttons drawn one by one around the screen: their bounds cover it, what they draw is small.
TEST_F(PacingTest, SmallChangesFarApartDoNotWaitForTheRefresh) {
  null_clock_advance(16);
  Fill(RECT{0, 0, 1, 1});  // shown at once, with whatever the set-up left: the interval starts now
  ASSERT_EQ(g_presents, 1);
  g_presents = 0;
  uint32_t start = null_clock_peek();
  null_clock_advance(5);
  for (const RECT& button : {RECT{12, 12, 57, 57}, RECT{743, 543, 788, 588}, RECT{12, 543, 57, 588},
                             RECT{743, 12, 788, 57}})
    Fill(button);
  EXPECT_EQ(g_presents, 0);
  EXPECT_EQ(null_clock_peek() - start, 5u);  // no sleep
  null_clock_advance(11);
  MSG msg;
  PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE);
  EXPECT_EQ(g_presents, 1);  // all four at the refresh
  EXPECT_EQ(g_last.left, 12);
  EXPECT_EQ(g_last.top, 12);
  EXPECT_EQ(g_last.right, 788);
  EXPECT_EQ(g_last.bottom, 588);
}
}  // namespace
