// Keys that stand in for buttons: which key posts which command, after how long, and when not.
#include "coloring_screen.h"
#include "pages/PageTurn.h"
#include "ui/Keyboard.h"

namespace {

// The command posted to the main window, taken off the queue; 0 when there is none.
WPARAM TakePostedCommand() {
  MSG msg;
  if (!PeekMessageA(&msg, hWndMain, WM_COMMAND, WM_COMMAND, PM_REMOVE)) return 0;
  EXPECT_EQ(msg.lParam, 0);
  return msg.wParam;
}

struct Outcome {
  WPARAM nCommand;
  uint32_t nElapsed;
};

Outcome Press(const std::function<void()>& press) {
  uint32_t nStart = null_clock_peek();
  press();
  uint32_t nElapsed = null_clock_peek() - nStart;
  WPARAM nCommand = TakePostedCommand();
  EXPECT_EQ(TakePostedCommand(), 0u);
  return {nCommand, nElapsed};
}

TEST(KeyboardTest, CharactersOnTheColoringScreen) {
  WorkFolder folder;
  WriteLayoutPages(1);
  struct Case {
    WPARAM ch;
    WPARAM nCommand;
    uint32_t nMinMs;
  } static const kCases[] = {
      {'c', IDC_CLEAR, 125}, {'C', IDC_CLEAR, 125}, {'i', IDC_INFO, 125}, {'I', IDC_INFO, 125},
      {'p', IDC_PRINT, 125}, {'P', IDC_PRINT, 125}, {'q', IDC_QUIT, 250}, {'Q', IDC_QUIT, 250},
      {'x', 0, 0},           {'\r', 0, 0},          {' ', 0, 0},          {'3', 0, 0},
  };
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
    for (const Case& c : kCases) {
      SetFocus(NULL);
      Outcome outcome = Press([&] { OnChar(hWndMain, WM_CHAR, c.ch, 0); });
      EXPECT_EQ(outcome.nCommand, c.nCommand) << (char)c.ch;
      EXPECT_GE(outcome.nElapsed, c.nMinMs) << (char)c.ch;
      EXPECT_LT(outcome.nElapsed, c.nMinMs + 20) << (char)c.ch;
      EXPECT_EQ(GetFocus(), hWndMain) << (char)c.ch;
    }
  });
  app.Run();
}

TEST(KeyboardTest, KeyDownsOnEachScreen) {
  WorkFolder folder;
  WriteLayoutPages(1);
  struct Case {
    WPARAM vk;
    WPARAM nIntro;     // command posted on the intro screen
    WPARAM nColoring;  // and on the coloring screen
  } static const kCases[] = {
      {VK_RETURN, IDC_START, 0}, {VK_SPACE, IDC_START, 0}, {VK_PRIOR, 0, IDC_UP}, {VK_UP, 0, IDC_UP},
      {VK_NEXT, 0, IDC_DOWN},    {VK_DOWN, 0, IDC_DOWN},   {'C', 0, 0},           {'Q', 0, 0},
  };
  auto check = [](bool bIntro) {
    for (const Case& c : kCases) {
      WPARAM nExpected = bIntro ? c.nIntro : c.nColoring;
      Outcome outcome = Press([&] { OnKeyDown(hWndMain, WM_KEYDOWN, c.vk, 0); });
      EXPECT_EQ(outcome.nCommand, nExpected) << c.vk << (bIntro ? " intro" : " coloring");
      EXPECT_GE(outcome.nElapsed, nExpected ? 125u : 0u) << c.vk;
      EXPECT_LT(outcome.nElapsed, nExpected ? 145u : 20u) << c.vk;
    }
  };
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; }).Then([&] { check(true); });
  StartColoringScreen(app);
  app.Then([&] { check(false); });
  app.Run();
}

// A key shows its tool button pressed while it flashes, and up again afterwards.
TEST(KeyboardTest, KeyShowsItsButtonPressedWhileItFlashes) {
  WorkFolder folder;
  WriteLayoutPages(1);
  struct Case {
    WPARAM ch;
    int nCommand;
  } static const kCases[] = {{'c', IDC_CLEAR}, {'i', IDC_INFO}, {'p', IDC_PRINT}, {'q', IDC_QUIT}};
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
    for (const Case& c : kCases) {
      int i = 0;
      while (i < NUM_TOOL_BUTTONS && ToolButtons[i].nId != c.nCommand) i++;
      ASSERT_LT(i, NUM_TOOL_BUTTONS) << c.nCommand;
      const ButtonRecord& button = ToolButtons[i];
      bool bSeenDown = false;
      null_set_present_hook([&] { bSeenDown = bSeenDown || ButtonMismatches(button, hbmToolDown[i], 0) == 0; });
      Outcome outcome = Press([&] { OnChar(hWndMain, WM_CHAR, c.ch, 0); });
      null_set_present_hook(nullptr);
      EXPECT_EQ(outcome.nCommand, (WPARAM)c.nCommand);
      EXPECT_TRUE(bSeenDown) << (char)c.ch << ": the button was not shown pressed";
      EXPECT_EQ(ButtonMismatches(button, hbmToolUp[i], 0), 0) << (char)c.ch << ": the button stays pressed";
    }
  });
  app.Run();
}

// While a dialog or a print job runs, characters are dropped before they reach the keyboard;
// key-downs still flash their button, and the command they post is dropped in turn.
TEST(KeyboardTest, BusyDropsCharactersAndTheCommandsOfKeys) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
       bBusy = 1;
       for (WPARAM ch : {'c', 'i', 'p', 'q', 'C', 'I', 'P', 'Q'}) {
         Outcome outcome = Press([&] { SendMessageA(hWndMain, WM_CHAR, ch, 0); });
         EXPECT_EQ(outcome.nCommand, 0u) << (char)ch;
         EXPECT_LT(outcome.nElapsed, 20u) << (char)ch;
       }
       null_key_press(VK_DOWN);
     })
      .Then([] {})
      .Then([] {
        EXPECT_EQ(nCurrentPage, 0);
        bBusy = 0;
        null_key_press(VK_DOWN);
      })
      .WaitUntil([] { return nCurrentPage == 1; });
  app.Run();
}

}  // namespace

namespace {

// The arrow keys turn the ring both ways, and a page coloured by a click comes back coloured.
TEST(KeyboardTest, ArrowKeysTurnTheRingAndTheColouringStays) {
  WorkFolder folder;
  WriteSyntheticPages();
  // Page 2's grid has a pitch of 29: the area at (10, 10) runs from 2 to 28 both ways.
  static const Area kArea = {2, 2, 29, 29};
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { null_key_press(VK_UP); })
      .WaitUntil([] { return nCurrentPage == 5; })
      .Then([] { null_key_press(VK_DOWN); })
      .WaitUntil([] { return nCurrentPage == 0; })
      .Then([] {
        null_key_press(VK_NEXT);
        null_key_press(VK_DOWN);
      })
      .WaitUntil([] { return nCurrentPage == 2; })
      .Then([] { null_click(70 + 10, 70 + 10); })
      .WaitUntil([] { return CountInArea(kArea, 29) == kArea.Pixels(); })
      .Then([] { null_key_press(VK_DOWN); })
      .WaitUntil([] { return nCurrentPage == 3; })
      .Then([] {
        memset(lpDib, 0, PAGE_PIXELS);  // what page 2 shows next comes from its file
        null_key_press(VK_PRIOR);
      })
      .WaitUntil([] { return nCurrentPage == 2 && ScreenMismatches() == 0; })
      .Then([] {
        EXPECT_EQ(CountInArea(kArea, 29), kArea.Pixels());
        EXPECT_EQ(CountInArea({31, 2, 58, 29}, COLOR_BLANK), 27 * 27);  // the next area is still blank
        EXPECT_EQ(bmfhDib.bfReserved1, 0);
      });
  app.Run();
}

}  // namespace
