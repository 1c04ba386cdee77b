// The message queue on the headless driver: order, filters, WM_QUIT, translation, input rules.
#include <gtest/gtest.h>
#include <signal.h>
#include <windows.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_driver.h"

namespace {
// One message as the window procedure got it. The LPARAM is dropped, so tests compare window,
// message and WPARAM.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
};
// RecordingProc appends here in order of arrival. Messages sent straight to the procedure, such as
// WM_DESTROY, show up here but not in Drain's result, which lists what PeekMessageA returned.
std::vector<Seen> g_seen;
std::vector<UINT> g_watch;  // messages to record; empty: all

// Recording comes before handling, so a message stands ahead of those its own handling sends:
// WM_CLOSE is listed before the WM_DESTROY that DefWindowProcA causes.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  bool watched = g_watch.empty();
  for (UINT m : g_watch) watched = watched || m == msg;
  if (watched) g_seen.push_back(Seen{hwnd, msg, wparam});
  // BeginPaint validates the window. Without it the same WM_PAINT would come back on each peek and
  // Drain would run up to its limit.
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drv_select(drv_null);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Recorder";
    // RegisterClassA returns 0 on failure. A fatal failure in SetUp keeps the test body from
    // running without its window class.
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  // With show false the window stays hidden, which keeps paints and focus changes out of tests
  // about other messages.
  HWND MakeMain(bool show = true) {
    HWND hwnd = CreateWindowExA(0, "Recorder", "main", WS_POPUP, 0, 0, 800, 600, NULL, NULL, NULL, NULL);
    EXPECT_NE(hwnd, (HWND)NULL);
    if (show) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
  }
  // Every message PeekMessageA hands out with PM_REMOVE, dispatched, until none is left.
  std::vector<UINT> Drain(HWND filter = NULL, UINT min = 0, UINT max = 0) {
    std::vector<UINT> got;
    MSG msg;
    // The limit of 100 turns an endless supply of messages, such as a window that is never
    // validated, into a failed comparison instead of a hang. A range of 0 to 0 means no message
    // filter.
    for (int guard = 0; guard < 100 && PeekMessageA(&msg, filter, min, max, PM_REMOVE); ++guard) {
      got.push_back(msg.message);
      // There is no TranslateMessage here, so a drained key press leaves no WM_CHAR behind.
      DispatchMessageA(&msg);
    }
    return got;
  }
};

TEST_F(QueueTest, PostedComeBeforeInputBeforePaintBeforeTimer) {
  HWND hwnd = MakeMain();
  ASSERT_EQ(GetFocus(), hwnd);
  SetTimer(hwnd, 1, 50, NULL);
  // The sources are made ready in the reverse of the expected order: the timer is due at 50 of
  // these 100 ms, then comes the key, then the post. The result can therefore only come from
  // priority, not from arrival.
  null_clock_advance(100);
  null_key_down(VK_UP);
  PostMessageA(hwnd, WM_USER + 5, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, (UINT)(WM_USER + 5));  // PM_NOREMOVE leaves it first
  std::vector<UINT> order;
  // The count stops the loop at the four expected messages, as a fifth GetMessageA would wait for
  // the timer's next period. Dispatching is needed too: an unvalidated paint would keep the timer
  // from its turn.
  for (int i = 0; i < 4 && GetMessageA(&msg, NULL, 0, 0); ++i) {
    order.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 5, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(QueueTest, PaintOnlyWhileInvalidAndUntilValidated) {
  HWND hwnd = MakeMain();
  EXPECT_EQ(Drain(), std::vector<UINT>{WM_PAINT});
  EXPECT_TRUE(Drain().empty());  // validated by BeginPaint
  InvalidateRect(hwnd, NULL, FALSE);
  MSG msg;
  // A paint that is not validated stays in the queue.
  ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE));
  // Nothing was dispatched since the first peek, so BeginPaint has not run, and PM_REMOVE alone
  // does not validate the window.
  ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE));
  ValidateRect(hwnd, NULL);
  EXPECT_FALSE(PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(QueueTest, RangeAndWindowFiltersTakeOnlyTheirMessages) {
  HWND main = MakeMain();
  HWND other = CreateWindowExA(0, "Recorder", "other", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  HWND child = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 5, 5, 20, 20, main,
                               (HMENU)7, NULL, NULL);
  Drain(NULL, WM_PAINT, WM_PAINT);
  // Leaves the child no paint that the unfiltered peeks at the end could pick up.
  ValidateRect(child, NULL);
  // This key message lies in the range of the first filtered drain but belongs to another window,
  // so it must survive and still be first afterwards.
  PostMessageA(other, WM_KEYDOWN, 'A', 0);
  PostMessageA(main, WM_USER, 0, 0);
  PostMessageA(child, WM_LBUTTONDOWN, 0, 0);
  PostMessageA(main, WM_KEYUP, 'A', 0);
  // The discard of a screen paint: keys, then mouse, of the main window and its children.
  EXPECT_EQ(Drain(main, WM_KEYFIRST, 0x108), std::vector<UINT>{WM_KEYUP});
  // The message was posted to the child and is found through the parent's handle.
  EXPECT_EQ(Drain(main, WM_MOUSEFIRST, 0x209), std::vector<UINT>{WM_LBUTTONDOWN});
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, other);
  EXPECT_EQ(msg.message, (UINT)WM_KEYDOWN);
  ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_USER);
  EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, QuitEndsGetMessageAfterPostedMessages) {
  HWND hwnd = MakeMain(false);
  // Posted first, yet delivered last: WM_QUIT is held back until the posted messages are gone.
  PostQuitMessage(3);
  PostMessageA(hwnd, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, NULL, 0, 0));
  EXPECT_EQ(msg.message, (UINT)WM_USER);
  // GetMessageA returns 0 for WM_QUIT but still fills in msg, with the exit code in wParam.
  EXPECT_FALSE(GetMessageA(&msg, NULL, 0, 0));
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, (WPARAM)3);
}

TEST_F(QueueTest, GetMessageWaitsForTheNextTimerOnTheDrivenClock) {
  HWND hwnd = MakeMain(false);
  SetTimer(hwnd, 1, 50, NULL);
  // The test never advances the clock itself, so the 50 ms have to pass inside GetMessageA's wait.
  uint32_t start = null_clock_peek();
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, NULL, 0, 0));
  EXPECT_EQ(msg.message, (UINT)WM_TIMER);
  EXPECT_EQ(msg.wParam, (WPARAM)1);
  EXPECT_GE(null_clock_peek() - start, 50u);
  KillTimer(hwnd, 1);
  EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, TranslateMessageTypesTheCharacterOfTheKey) {
  HWND hwnd = MakeMain();
  Drain();
  struct Case {
    int vk;
    // The character the driver reports with the key, 0 for none. With 0 the character has to come
    // from the key code: 'C' gives 'c' and VK_RETURN gives '\r', while VK_UP gives nothing.
    int ch;
    int expected;  // 0: no WM_CHAR
  };
  const Case cases[] = {
      {'Q', 'q', 'q'}, {'Q', 'Q', 'Q'}, {VK_RETURN, '\r', '\r'}, {VK_SPACE, ' ', ' '},
      {VK_UP, 0, 0},   {VK_PRIOR, 0, 0}, {'C', 0, 'c'},          {VK_RETURN, 0, '\r'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    null_key_down(c.vk, c.ch);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, (WPARAM)c.vk);
    // TRUE also for VK_UP, which makes no character: the result does not tell whether a WM_CHAR
    // follows.
    EXPECT_TRUE(TranslateMessage(&msg));
    bool got = PeekMessageA(&msg, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE);
    EXPECT_EQ(got, c.expected != 0);
    if (got) { EXPECT_EQ(msg.wParam, (WPARAM)c.expected); }
    null_key_up(c.vk);
    // Takes out the key-up message, so that the next case starts with an empty queue.
    Drain();
  }
}

// Timers set shortly before the tick count wraps at 2^32 ms (49.7 days after boot) are due
// after their period, not at once and not never: one whose due time lies past the wrap, and one
// due just before it that is looked at only after it.
TEST_F(QueueTest, TimersAcrossTheTickCountsWrapAreDueAfterTheirPeriod) {
  HWND hwnd = MakeMain(false);
  // The clock stands still between calls, so the margins of a few milliseconds below are exact.
  null_clock_set_auto_step(0);
  for (UINT period : {50u, 10u}) {
    SCOPED_TRACE(period);
    // The clock is now 21 ms before the wrap. A period of 50 is due 29 ms after it: the peeks see
    // 24, then 54. A period of 10 is due 11 ms before it: the peeks see 16 before, then 14 after.
    // Comparing due times as plain numbers would fire the first at once and the second never.
    null_clock_set(0xFFFFFFFFu - 20);
    SetTimer(hwnd, 1, period, NULL);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) << "due at once";
    null_clock_advance(period - 5);
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) << "due before its period";
    null_clock_advance(30);
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) << "not due after its period";
    EXPECT_EQ(msg.wParam, (WPARAM)1);
    KillTimer(hwnd, 1);
  }
}

// Alt with a letter is a system key: WM_SYSKEYDOWN, translated into WM_SYSCHAR, never WM_CHAR
// (which would take Alt+C for the C key).
TEST_F(QueueTest, AltWithALetterIsASystemKeyAndASystemCharacter) {
  HWND hwnd = MakeMain();
  Drain();
  for (int vk : {'C', 'Q'}) {
    SCOPED_TRACE(vk);
    // Setting bit 0x20 makes the capital a small letter: 'C' is 0x43, 'c' is 0x63.
    null_key_down(vk, vk | 0x20, true);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, (WPARAM)vk);
    EXPECT_TRUE(TranslateMessage(&msg));
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE));
    EXPECT_EQ(msg.wParam, (WPARAM)(vk | 0x20));
    null_key_up(vk, true);
    Drain();
  }
}

TEST_F(QueueTest, DisabledWindowAndItsChildrenGetNoInputButPaintsAndTimers) {
  HWND hwnd = MakeMain();
  HWND button = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 100, 100, 50, 50, hwnd,
                                (HMENU)9, NULL, NULL);
  Drain();
  // The window must hold the focus first, or losing it through EnableWindow would show nothing.
  SetFocus(hwnd);
  EXPECT_FALSE(EnableWindow(hwnd, FALSE));  // was enabled
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  EXPECT_EQ(GetFocus(), (HWND)NULL);  // a disabled window loses the focus
  EXPECT_EQ(SetFocus(hwnd), (HWND)NULL);
  EXPECT_EQ(GetFocus(), (HWND)NULL);
  SetTimer(hwnd, 1, 50, NULL);
  null_clock_advance(60);
  InvalidateRect(hwnd, NULL, FALSE);
  // The button itself was never disabled; its click is dropped because its parent is.
  null_click(120, 120);  // on the button
  null_click(300, 300);  // on the window
  // No window has the focus now, so the key has nowhere to go.
  null_key_press('C', 'c');
  std::vector<UINT> got = Drain();
  EXPECT_EQ(got, (std::vector<UINT>{WM_PAINT, WM_PAINT, WM_TIMER}));  // the window, then its button
  EXPECT_TRUE(EnableWindow(hwnd, TRUE));  // was disabled
  null_click(300, 300);
  // The mouse range keeps the timer, which is still running, out of the result.
  got = Drain(hwnd, WM_MOUSEFIRST, WM_MOUSELAST);
  EXPECT_EQ(got, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  (void)button;
}

TEST_F(QueueTest, AltF4AndTheWindowManagerCloseTheMainWindow) {
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how);
    // Each round makes its own window, so records of the round before must not count.
    g_seen.clear();
    g_watch = {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY};
    HWND hwnd = MakeMain();
    // The key takes the longer way: DefWindowProcA turns Alt+F4 into WM_SYSCOMMAND, which leads to
    // WM_CLOSE. The window manager's request starts at WM_CLOSE.
    if (how == 0) null_key_down(VK_F4, 0, true);
    else null_window_close();
    for (int i = 0; i < 10 && IsWindow(hwnd); ++i) Drain();
    EXPECT_FALSE(IsWindow(hwnd));
    std::vector<UINT> got;
    for (const Seen& s : g_seen) got.push_back(s.msg);
    if (how == 0) EXPECT_EQ(got, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    else EXPECT_EQ(got, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  }
}

// A signal that ends the session (kill, Ctrl+C, log-out, Ctrl+\\) reaches the window procedures on
// the UI thread as Windows ends a session: every top-level window is asked, then told; no close.
struct EndSignal {
  const char* name;
  int number;
};
class EndSignalTest : public QueueTest, public ::testing::WithParamInterface<EndSignal> {};

TEST_P(EndSignalTest, AsksThenTellsEveryTopLevelWindowOnTheUiThread) {
  // WM_CLOSE is watched only to prove that it does not come: one would break the count of four.
  g_watch = {WM_QUERYENDSESSION, WM_ENDSESSION, WM_CLOSE};
  HWND main = MakeMain();
  HWND other = MakeMain();
  Drain();
  raise(GetParam().number);
  // Two windows with two messages each make four. The messages may arrive some time after raise
  // returns, so the queue is polled up to 200 times with 2 ms pauses.
  for (int tries = 0; tries < 200 && g_seen.size() < 4; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Drain();
  }
  PostQuitMessage(0);  // the program ends by itself
  Drain();
  ASSERT_EQ(g_seen.size(), 4u);
  for (size_t i = 0; i < 4; i++) EXPECT_EQ(g_seen[i].msg, (UINT)(i < 2 ? WM_QUERYENDSESSION : WM_ENDSESSION)) << i;
  // Sets, because the order among the windows is left open; only asking both before telling either
  // is fixed.
  const std::set<HWND> both = {main, other};
  EXPECT_EQ((std::set<HWND>{g_seen[0].hwnd, g_seen[1].hwnd}), both);
  EXPECT_EQ((std::set<HWND>{g_seen[2].hwnd, g_seen[3].hwnd}), both);
  // TRUE says that the session really ends, which follows from both windows agreeing through
  // DefWindowProcA.
  EXPECT_EQ(g_seen[2].wparam, (WPARAM)TRUE);
  EXPECT_EQ(g_seen[3].wparam, (WPARAM)TRUE);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest,
                         ::testing::Values(EndSignal{"Sigterm", SIGTERM}, EndSignal{"Sigint", SIGINT},
                                           EndSignal{"Sighup", SIGHUP}, EndSignal{"Sigquit", SIGQUIT}),
                         [](const ::testing::TestParamInfo<EndSignal>& info) { return std::string(info.param.name); });

TEST_F(QueueTest, ActivationOrderWhenShownAndWhenAnotherProgramIsActivated) {
  g_watch = {WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS};
  HWND hwnd = MakeMain(false);
  ShowWindow(hwnd, SW_SHOW);
  null_focus(false);
  Drain();
  null_focus(true);
  Drain();
  std::vector<std::pair<UINT, WPARAM>> got;
  // The high word of WM_ACTIVATE's WPARAM tells whether the window is minimized; only the
  // activation state in the low word is compared.
  for (const Seen& s : g_seen) got.push_back({s.msg, s.wparam & 0xffff});
  // One row each for showing, losing and regaining activation. Losing is no mirror image:
  // WM_ACTIVATE comes before WM_ACTIVATEAPP, and the focus goes last.
  std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_ACTIVATEAPP, 1}, {WM_ACTIVATE, WA_ACTIVE}, {WM_SETFOCUS, 0},
      {WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, 0}, {WM_KILLFOCUS, 0},
      {WM_ACTIVATEAPP, 1}, {WM_ACTIVATE, WA_ACTIVE}, {WM_SETFOCUS, 0},
  };
  EXPECT_EQ(got, expected);
}

TEST_F(QueueTest, DestroyWindowDestroysChildrenAfterTheParentsDestroyMessage) {
  g_watch = {WM_DESTROY, WM_NCDESTROY};
  HWND parent = MakeMain(false);
  HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD, 0, 0, 5, 5, parent, (HMENU)1, NULL, NULL);
  // No Drain is needed, as DestroyWindow sends its messages directly before it returns.
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> got;
  for (const Seen& s : g_seen) got.push_back({s.hwnd, s.msg});
  // The parent hears WM_DESTROY while its child still exists, and gets WM_NCDESTROY only once the
  // child is gone.
  std::vector<std::pair<HWND, UINT>> expected = {
      {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_FALSE(PostMessageA(parent, WM_USER, 0, 0));
}

TEST_F(QueueTest, NoDisplayMakesTheMainWindowFail) {
  // Has to come before the window is created, since the failed opening of the display shows up as
  // a NULL handle there.
  null_fail_open(true);
  EXPECT_EQ(CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 800, 600, NULL, NULL, NULL, NULL), (HWND)NULL);
}
}  // namespace
