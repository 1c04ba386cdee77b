// The main window procedure on the coloring screen: the busy flag, the focus, and paints that
// arrive while the window is held disabled.
#include <gtest/gtest.h>

#include <windows.h>

#include "app_harness.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "screen_check.h"
#include "shell/Diagnostics.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "ui/ControlPanel.h"

namespace {

TEST(MainWindowTest, BusyFlagKeepsCommandsCharactersAndClicksOut) {
  WorkFolder folder;
  WriteSyntheticPages();
  const Bytes page0 = ReadBytes("compgam.tn7");
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); });
  app.Then([&] {
    bBusy = 1;
    struct Case {
      UINT message;
      WPARAM wParam;
      LPARAM lParam;
    };
    const Case cases[] = {
        {WM_COMMAND, IDC_QUIT, 0},
        {WM_COMMAND, IDC_DOWN, 0},
        {WM_COMMAND, IDC_CLEAR, 0},
        {WM_COMMAND, 2010, 0},
        {WM_CHAR, 'q', 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(75, 75)},
        {WM_MOUSEMOVE, 0, MAKELPARAM(75, 75)},
    };
    for (const Case& c : cases) EXPECT_EQ(SendMessageA(hWndMain, c.message, c.wParam, c.lParam), 0) << c.message;
    EXPECT_EQ(nCurrentPage, 0);
    EXPECT_EQ(ReadBytes("compgam.tn7"), page0) << "Quit stored the page";
    EXPECT_EQ(lpDib[PixelOffset(5, 5)], COLOR_BLANK) << "the click filled";
    bBusy = 0;
    EXPECT_EQ(SendMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0), 0);
    EXPECT_EQ(nCurrentPage, 1);
  });
  app.Run();
}

TEST(MainWindowTest, PointerOverAToolButtonGivesTheFocusBack) {
  WorkFolder folder;
  WriteSyntheticPages();
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); });
  app.Then([] {
       SetFocus(ToolButtons[1].hwnd);
       ASSERT_EQ(GetFocus(), ToolButtons[1].hwnd);
       null_mouse_move(ToolButtons[1].x + 10, ToolButtons[1].y + 10);
     })
      .Then([] { EXPECT_EQ(GetFocus(), hWndMain); });
  app.Run();
}

// A fill or a clear holds the window disabled while it dispatches messages; a paint that comes
// in meanwhile draws the screen and leaves the window as it found it.
TEST(MainWindowTest, PaintWhileTheWindowIsHeldDisabledKeepsItDisabled) {
  WorkFolder folder;
  WriteSyntheticPages();
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); });
  app.Then([] {
    EnableWindow(hWndMain, FALSE);
    lpDib[PixelOffset(5, 5)] = 42;
    InvalidateRect(hWndMain, NULL, FALSE);
    UpdateWindow(hWndMain);
    EXPECT_FALSE(IsWindowEnabled(hWndMain));
    EXPECT_EQ(null_screen_pixel(75, 75) & 0xFFFFFF, ColorRgb(42)) << "the paint did not draw";
    EnableWindow(hWndMain, TRUE);
  });
  app.Run();
}

// Cancel in an assertion box destroys the main window; the code that asked goes on to its end
// and the run ends. OK changes nothing.
TEST(MainWindowTest, AssertionCancelEndsTheRunAfterTheCaller) {
  WorkFolder folder;
  WriteSyntheticPages();
  bool bCallerWentOn = false;
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); });
  app.Then([&] {
    null_answer_next_box(IDOK);
    EXPECT_EQ(Assert("DeleteObject ( HBMSave )", "Drawbrdr", 97), 1);
    EXPECT_TRUE(IsWindow(hWndMain));
    null_answer_next_box(IDCANCEL);
    Assert("DeleteObject ( HBMSave )", "Drawbrdr", 97);
    EXPECT_FALSE(IsWindow(hWndMain));
    EXPECT_EQ(lpDib, nullptr) << "CleanUp did not run";
    bCallerWentOn = true;
  });
  app.Run();
  EXPECT_TRUE(bCallerWentOn);
}

// A message box takes the input from its owner while it shows and gives it back after.
TEST(MainWindowTest, MessageBoxDisablesItsOwnerWhileItShows) {
  WorkFolder folder;
  WriteSyntheticPages();
  std::vector<bool> enabledDuring;
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); });
  app.Then([&] {
    null_set_box_hook([&] { enabledDuring.push_back(IsWindowEnabled(hWndMain)); });
    null_answer_next_box(IDOK);
    EXPECT_EQ(MessageBoxA(hWndMain, "Text", "Tintamo", MB_OK), IDOK);
    null_set_box_hook(nullptr);
    EXPECT_EQ(enabledDuring, std::vector<bool>{false});
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
    EXPECT_EQ(GetFocus(), hWndMain);
  });
  app.Run();
}

}  // namespace
