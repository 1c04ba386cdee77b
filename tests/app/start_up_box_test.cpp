// A page that cannot be read at Start is reported in a box that is a dialog of the program's own:
// while it is open the program's messages run (the panel is made, the screen painted) but no
// click or key reaches the main window; Return answers it and the next page follows.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "app_harness.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/PageTurn.h"
#include "screen_check.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "shown_windows.h"
#include "ui/ControlPanel.h"

namespace {

// The box on the screen, if one is shown.
bool FindBox(ShownWindow* box) {
  for (const ShownWindow& w : shown_windows())
    if (w.class_name == "#32770" && w.title == "Tintamo") {
      *box = w;
      return true;
    }
  return false;
}

// Return on the intro screen, then the box; its own loop creates the panel and paints the
// coloring screen behind it.
AppScript& WaitForTheBox(AppScript& app, ShownWindow* box) {
  return app.WaitUntil([] { return nScreenState == SCREEN_INTRO; })
      .Then([] { null_key_press(VK_RETURN, '\r'); })
      .WaitUntil([box] { return FindBox(box) && ToolButtons[0].hwnd != NULL; });
}

TEST(StartUpBoxTest, MissingFirstPageBoxKeepsInputOutAndReturnGoesOn) {
  WorkFolder folder;
  WriteSyntheticPages(1);
  null_show_boxes(true);
  ShownWindow box = {};
  AppScript app;
  WaitForTheBox(app, &box)
      .Then([&] {
        EXPECT_FALSE(IsWindowEnabled(hWndMain));
        HWND focus = GetFocus();
        ASSERT_NE(focus, (HWND)NULL);
        EXPECT_EQ(GetDlgCtrlID(focus), IDOK);
        // The box is centred on the main window and shows its text.
        EXPECT_NEAR((box.left + box.right) / 2, 400, 1);
        EXPECT_NEAR((box.top + box.bottom) / 2, 300, 1);
        // Behind the box: a click on Down, on the picture and on Quit, and Q and Page Down.
        const ButtonRecord& down = ToolButtons[5];
        null_click(down.x + 10, down.y + 10);
        null_click(100, 100);
        null_click(ToolButtons[0].x + 10, ToolButtons[0].y + 10);
        null_key_press('Q', 'q');
        null_key_press(VK_NEXT);
      })
      .WaitUntil([n = 0]() mutable { return ++n > 5; })  // a few timer ticks for all of it to arrive
      .Then([&] {
        EXPECT_TRUE(FindBox(&box));
        EXPECT_EQ(nCurrentPage, 0);
        EXPECT_EQ(bBusy, 0);  // no ending screen
        EXPECT_FALSE(IsWindowEnabled(hWndMain));
        null_key_press(VK_RETURN, '\r');
      })
      .WaitUntil([&] { return !FindBox(&box) && nCurrentPage == 1 && IsWindowEnabled(hWndMain); })
      .Then([] { EXPECT_EQ(GetFocus(), hWndMain); });
  app.Run();
  ASSERT_EQ(null_message_boxes().size(), 1u);
  EXPECT_EQ(null_message_boxes()[0].text, "The file compgam.tn7 is missing.");
  null_show_boxes(false);
}

// With one switch (scan mode) a click anywhere answers the box as Return does: on its text, on
// its button or on the screen the box keeps from input.
struct BoxClickCase {
  const char* what;
  POINT click;  // from the box's top left corner, or on the screen when bBeside
  bool bBeside;
  bool bOnButton;
};

void PrintTo(const BoxClickCase& c, std::ostream* os) { *os << c.what; }
class BoxSwitchTest : public testing::TestWithParam<BoxClickCase> {};

TEST_P(BoxSwitchTest, AClickAnswersTheBoxInScanMode) {
  const BoxClickCase& c = GetParam();
  WorkFolder folder;
  WriteSyntheticPages(1);
  std::ofstream("tintamo.ini", std::ios::binary) << "[Access]\nMode=scan\n";
  null_show_boxes(true);
  ShownWindow box = {};
  AppScript app;
  WaitForTheBox(app, &box)
      .Then([&] {
        POINT p = {box.left + c.click.x, box.top + c.click.y};
        if (c.bBeside) p = c.click;
        if (c.bOnButton) {
          RECT r = {};
          GetWindowRect(GetDlgItem((HWND)box.hwnd, IDOK), &r);
          p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        null_click(p.x, p.y);
      })
      .WaitUntil([&] { return !FindBox(&box) && nCurrentPage == 1 && IsWindowEnabled(hWndMain); }, 10);
  app.Run();
  null_show_boxes(false);
  EXPECT_EQ(null_message_boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Clicks, BoxSwitchTest,
                         testing::Values(BoxClickCase{"OnItsText", {66, 38}, false, false},
                                         BoxClickCase{"OnItsButton", {0, 0}, false, true},
                                         BoxClickCase{"BesideIt", {100, 100}, true, false}),
                         [](const testing::TestParamInfo<BoxClickCase>& info) { return std::string(info.param.what); });

}  // namespace
