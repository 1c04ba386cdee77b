// Owner-drawn buttons on the headless driver: WM_DRAWITEM states, clicks, BM_SETSTATE, cursor.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_driver.h"

namespace {
// Drives one owner-drawn button with simulated mouse, keys and clock, and checks both what its
// parent is told and what reaches the screen. Input waits in the queue until Pump dispatches it;
// ParentProc then paints the button and logs drawings and commands in g_events, in order. The
// tests compare that log with the screen pixels. The log is a global shared by the tests, so the
// fixture empties it once the windows are up, and tests with several rounds empty it again.
struct Event {
  UINT msg;
  UINT state_or_code;  // WM_DRAWITEM: itemState; WM_COMMAND: wParam
  UINT action_or_id;   // WM_DRAWITEM: itemAction; WM_COMMAND: low word of lParam's window == button
};
std::vector<Event> g_events;
HCURSOR g_parent_cursor = NULL;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* dis = (const DRAWITEMSTRUCT*)lparam;
      EXPECT_EQ(dis->CtlType, (UINT)ODT_BUTTON);
      EXPECT_EQ(dis->CtlID, (UINT)wparam);
      // The rectangle is in the button's own coordinates: its 40 x 30 size from SetUp, not its
      // place at (100, 200).
      EXPECT_EQ(dis->rcItem.right, 40);
      EXPECT_EQ(dis->rcItem.bottom, 30);
      // Draws the face: red while pressed, green otherwise.
      HBRUSH brush = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 255, 0));
      FillRect(dis->hDC, &dis->rcItem, brush);
      DeleteObject(brush);
      g_events.push_back(Event{msg, dis->itemState, dis->itemAction});
      return TRUE;
    }
    case WM_COMMAND:
      // The third field is 1 when the window in lParam has the id in the low word of wParam, here
      // 1005.
      g_events.push_back(Event{msg, (UINT)wparam, GetDlgCtrlID((HWND)lparam) == LOWORD(wparam)});
      return 0;
    // The button's default handling asks the parent first: TRUE ends the matter, FALSE lets the
    // button's class cursor be set.
    case WM_SETCURSOR:
      if (g_parent_cursor) {
        SetCursor(g_parent_cursor);
        return TRUE;
      }
      return FALSE;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drv_select(drv_null);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "Parent";
    ASSERT_NE(RegisterClassA(&wc), 0);
    // A popup at (0, 0) has no frame, so parent and screen coordinates agree and the button covers
    // x 100 to 139, y 200 to 229.
    parent_ = CreateWindowExA(0, "Parent", "", WS_POPUP, 0, 0, 800, 600, NULL, NULL, NULL, NULL);
    button_ = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 100, 200, 40, 30, parent_,
                              (HMENU)1005, NULL, NULL);
    ShowWindow(parent_, SW_SHOW);
    Pump();
    // Drops the drawings made by creating and showing the windows, so that tests can count from
    // zero.
    g_events.clear();
  }
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  HWND parent_, button_;
};

// A mouse press also gives the button the focus, hence both flags; BM_SETSTATE alone gives only
// ODS_SELECTED.
const UINT kPressed = ODS_SELECTED | ODS_FOCUS;

TEST_F(ButtonTest, FirstPaintDrawsTheWholeButtonOnTheScreen) {
  // Invalidating the parent reaches its visible child too, so the button is drawn once more.
  InvalidateRect(parent_, NULL, FALSE);
  Pump();
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].action_or_id, (UINT)ODA_DRAWENTIRE);
  // Opposite corners of the button; the two checks after them lie one pixel past the right and
  // left edges.
  EXPECT_EQ(null_screen_pixel(100, 200), 0x00ff00u);
  EXPECT_EQ(null_screen_pixel(139, 229), 0x00ff00u);
  EXPECT_NE(null_screen_pixel(140, 229), 0x00ff00u);  // the DC stays inside the button
  EXPECT_NE(null_screen_pixel(99, 200), 0x00ff00u);
}

TEST_F(ButtonTest, ClickInsideSendsClickedAfterTheReleasedDrawing) {
  null_mouse_move(110, 210);
  null_mouse_down(110, 210);
  Pump();
  // Screen pixels are 0xRRGGBB, while a COLORREF keeps red in the low byte: RGB(255, 0, 0) reads
  // back as 0xff0000.
  EXPECT_EQ(null_screen_pixel(110, 210), 0xff0000u);  // pressed look shown while held
  null_mouse_up(112, 212);
  Pump();
  // Stops here on a wrong count, since the lines below index the log.
  ASSERT_EQ(g_events.size(), 4u);
  // Focus drawing, then pressed, then released, then the command.
  EXPECT_EQ(g_events[0].msg, (UINT)WM_DRAWITEM);
  EXPECT_EQ(g_events[0].state_or_code, (UINT)ODS_FOCUS);
  EXPECT_EQ(g_events[0].action_or_id, (UINT)ODA_FOCUS);
  EXPECT_EQ(g_events[1].state_or_code, kPressed);
  EXPECT_EQ(g_events[1].action_or_id, (UINT)ODA_SELECT);
  EXPECT_EQ(g_events[2].state_or_code, (UINT)ODS_FOCUS);
  EXPECT_EQ(g_events[3].msg, (UINT)WM_COMMAND);
  // The id is in the low word and the code in the high word; BN_CLICKED is 0, so the value is just
  // 1005.
  EXPECT_EQ(g_events[3].state_or_code, (UINT)MAKEWPARAM(1005, BN_CLICKED));
  EXPECT_EQ(g_events[3].action_or_id, 1u);
  EXPECT_EQ(null_screen_pixel(110, 210), 0x00ff00u);
  EXPECT_EQ(GetFocus(), button_);
}

TEST_F(ButtonTest, ReleaseOutsideOrAfterLeavingDoesNotClick) {
  struct Case {
    int up_x, up_y;
  };
  // Far away, one pixel left of the button (it starts at 100), and one pixel past its right side
  // (100 + 40 = 140).
  const Case cases[] = {{300, 300}, {99, 210}, {140, 210}};
  for (const Case& c : cases) {
    g_events.clear();
    null_clock_advance(1000);  // each case a press of its own, no double-click
    Pump();
    null_mouse_move(110, 210);
    null_mouse_down(110, 210);
    null_mouse_move(c.up_x, c.up_y);
    // The capture taken by the press brings this release to the button although the pointer is
    // outside, so it can drop the pressed state and let the capture go.
    null_mouse_up(c.up_x, c.up_y);
    Pump();
    for (const Event& e : g_events) EXPECT_NE(e.msg, (UINT)WM_COMMAND) << c.up_x;
    EXPECT_EQ(SendMessageA(button_, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << c.up_x;
    EXPECT_EQ(GetCapture(), (HWND)NULL);
  }
}

// The notification codes the parent got, in order.
std::vector<UINT> Notifications() {
  std::vector<UINT> codes;
  // Drawings share the log and are passed over; for a command, state_or_code holds wParam, whose
  // high word is the code.
  for (const Event& e : g_events)
    if (e.msg == WM_COMMAND) codes.push_back(HIWORD(e.state_or_code));
  return codes;
}

TEST_F(ButtonTest, SecondPressSoonAndNearIsADoubleClick) {
  struct Case {
    DWORD ms;
    int dx, dy;
    bool dbl;
  };
  // Both limits are inclusive: 500 ms still pairs and 501 does not; 2 pixels off on either axis
  // pairs and 3 does not.
  const Case cases[] = {{0, 0, 0, true},  {500, 0, 0, true},  {501, 0, 0, false},
                        {0, 2, -2, true}, {0, 3, 0, false},   {0, 0, 3, false}};
  // The first click always reports BN_CLICKED; only the second report differs.
  const std::vector<UINT> kDouble = {BN_CLICKED, BN_DOUBLECLICKED}, kTwo = {BN_CLICKED, BN_CLICKED};
  for (const Case& c : cases) {
    // Sets this row apart from the last click of the row before, which could otherwise pair with
    // its first.
    null_clock_advance(1000);
    Pump();
    g_events.clear();
    null_click(110, 210);
    Pump();
    null_clock_advance(c.ms);
    Pump();
    null_click(110 + c.dx, 210 + c.dy);
    Pump();
    EXPECT_EQ(Notifications(), c.dbl ? kDouble : kTwo) << c.ms << " ms, " << c.dx << ", " << c.dy;
    EXPECT_EQ(GetCapture(), (HWND)NULL);
    EXPECT_EQ(SendMessageA(button_, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  }
  // A third press in a row is a press again, and a fourth its double-click.
  null_clock_advance(1000);
  Pump();
  g_events.clear();
  // All four at one clock time and one spot, so only their order decides which of them pair.
  for (int i = 0; i < 4; i++) null_click(110, 210);
  Pump();
  EXPECT_EQ(Notifications(), (std::vector<UINT>{BN_CLICKED, BN_DOUBLECLICKED, BN_CLICKED, BN_DOUBLECLICKED}));
}

TEST_F(ButtonTest, WindowWithoutDoubleClicksGetsTwoPresses) {
  std::vector<UINT> presses;
  SetFocus(parent_);
  null_clock_advance(1000);
  Pump();
  // A spot on the parent, clear of the button. The parent's class is registered without
  // CS_DBLCLKS, so the second press stays a WM_LBUTTONDOWN.
  null_click(400, 400);
  null_click(400, 400);
  MSG msg;
  // Reads the queue itself instead of calling Pump, as the message numbers are what is tested.
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) presses.push_back(msg.message);
  EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(ButtonTest, EndOfTheCaptureMovesThePointerOverTheButton) {
  null_mouse_move(110, 210);
  null_mouse_down(110, 210);
  // Takes the press out of the queue, so that seen starts with the release.
  Pump();
  null_mouse_up(110, 210);
  MSG msg;
  std::vector<UINT> seen;
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    // Paint messages have lower numbers than WM_MOUSEFIRST and are left out. Dispatching matters
    // here: handling the release ends the capture, and that makes the move.
    if (msg.hwnd == button_ && msg.message >= WM_MOUSEFIRST) seen.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  // The release, then the move that the end of the capture made, at the pointer.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONUP, WM_MOUSEMOVE}));
  EXPECT_EQ(msg.pt.x, 110);
  EXPECT_EQ(msg.pt.y, 210);
}

TEST_F(ButtonTest, SetStateRedrawsAtOnceEachTime) {
  // SendMessageA calls the button's procedure directly, so no Pump is needed before the pixel is
  // read.
  SendMessageA(button_, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(SendMessageA(button_, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  EXPECT_EQ(null_screen_pixel(120, 215), 0xff0000u);  // shown at once, without the message loop
  SendMessageA(button_, BM_SETSTATE, TRUE, 0);  // the same state is drawn again, as in Wine
  SendMessageA(button_, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(null_screen_pixel(120, 215), 0x00ff00u);
  EXPECT_EQ(SendMessageA(button_, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  // Three drawings and no command: setting the state by message is not a click.
  ASSERT_EQ(g_events.size(), 3u);
  EXPECT_EQ(g_events[0].state_or_code, (UINT)ODS_SELECTED);
  EXPECT_EQ(g_events[0].action_or_id, (UINT)ODA_SELECT);
  EXPECT_EQ(g_events[1].state_or_code, (UINT)ODS_SELECTED);
  EXPECT_EQ(g_events[2].state_or_code, 0u);
}

TEST_F(ButtonTest, SpaceOnTheFocusedButtonClicksIt) {
  // Taking the focus may log a drawing as well, so the checks below look only at the last event.
  SetFocus(button_);
  null_key_down(VK_SPACE, ' ');
  Pump();
  EXPECT_EQ(null_screen_pixel(110, 210), 0xff0000u);  // pressed while the key is down
  null_key_up(VK_SPACE);
  Pump();
  ASSERT_FALSE(g_events.empty());
  EXPECT_EQ(g_events.back().msg, (UINT)WM_COMMAND);
  EXPECT_EQ(g_events.back().state_or_code, (UINT)MAKEWPARAM(1005, BN_CLICKED));
  EXPECT_EQ(null_screen_pixel(110, 210), 0x00ff00u);
  g_events.clear();
  null_key_press(VK_RETURN, '\r');  // other keys do nothing
  Pump();
  EXPECT_TRUE(g_events.empty());
}

TEST_F(ButtonTest, DisabledParentKeepsClicksAwayFromItsButtons) {
  // The button itself stays enabled; its disabled parent is enough to stop the click.
  EnableWindow(parent_, FALSE);
  null_click(110, 210);
  Pump();
  EXPECT_TRUE(g_events.empty());
  EnableWindow(parent_, TRUE);
  // The same click now arrives, which shows that the spot was right and only the disabling held it
  // back.
  null_click(110, 210);
  Pump();
  ASSERT_FALSE(g_events.empty());
  EXPECT_EQ(g_events.back().msg, (UINT)WM_COMMAND);
}

TEST_F(ButtonTest, ArrowOverTheButtonUnlessTheParentSetsACursor) {
  HCURSOR wait = LoadCursorA(NULL, IDC_WAIT);
  // Starts from another cursor, so that the arrow below proves a change.
  SetCursor(wait);
  null_mouse_move(110, 210);
  Pump();
  EXPECT_EQ(null_cursor(), "arrow");  // the parent answered 0: the class cursor
  g_parent_cursor = wait;
  // One pixel on, so that the pointer really moves and the cursor is asked for again.
  null_mouse_move(111, 211);
  Pump();
  EXPECT_EQ(null_cursor(), "wait");
  EXPECT_EQ(GetCursor(), wait);
}
}  // namespace
