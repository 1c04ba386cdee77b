// Undo and redo of fills and clears: the keys, the page put back pixel for pixel with its blank
// flag, the steps of each page across page turns, the limit of 50, redo and what drops it, an undo
// asked for while a spread runs, and the store of an undone page.
#include <memory>

#include "coloring/Animation.h"
#include "coloring_screen.h"
#include "pages/PageTurn.h"
#include "ui/ColorSelection.h"

namespace {

struct PageState {
  std::vector<BYTE> pixels;
  WORD wBlank;
};

PageState Shown() { return {std::vector<BYTE>(lpDib, lpDib + PAGE_PIXELS), bmfhDib.bfReserved1}; }

// Pixels of the image that differ from the state, and 1 more for a blank flag that differs.
int Differences(const PageState& state) {
  int n = state.wBlank != bmfhDib.bfReserved1;
  for (DWORD i = 0; i < PAGE_PIXELS; i++) n += lpDib[i] != state.pixels[i];
  return n;
}

// The same for a stored page file.
int FileDifferences(const char* name, const PageState& state) {
  Bytes file = ReadBytes(name);
  if (file.size() != kPage8FileSize) return -1;
  int n = Get16(file, kBlankFlag) != state.wBlank;
  for (size_t i = 0; i < kPagePixels; i++) n += file[1078 + i] != state.pixels[i];
  return n;
}

void CtrlPress(int vk, bool bShift = false) {
  null_key_down(VK_CONTROL);
  if (bShift) null_key_down(VK_SHIFT);
  null_key_press(vk);
  if (bShift) null_key_up(VK_SHIFT);
  null_key_up(VK_CONTROL);
}
void CtrlZ() { CtrlPress('Z'); }
void CtrlY() { CtrlPress('Y'); }
void ShiftCtrlZ() { CtrlPress('Z', true); }
void Backspace() { null_key_press(VK_BACK); }

bool Idle() { return IsWindowEnabled(hWndMain) && !null_cursor().empty() && null_cursor() != "wait"; }

AppScript& Fill(AppScript& app, const Area& area, int nColor) {
  return app
      .Then([area, nColor] {
        FillColor = nColor;
        null_click(area.Centre().x, area.Centre().y);
      })
      .WaitUntil([area, nColor] { return CountInArea(area, nColor) == area.Pixels() && Idle(); });
}

AppScript& Turn(AppScript& app, int nId, int nPage) {
  return app.Then([nId] { PostMessageA(hWndMain, WM_COMMAND, nId, 0); }).WaitUntil([nPage] {
    return nCurrentPage == nPage;
  });
}

// A key of undo or redo, then the check that the image is `expected` (shown on the screen too),
// with the one sound nSound, or no sound when nothing was there to take back.
AppScript& Step(AppScript& app, void (*press)(), const PageState* expected, int nSound) {
  return app
      .Then([press] {
        null_audio_clear_events();
        press();
      })
      .Then([expected, nSound] {
        EXPECT_EQ(Differences(*expected), 0);
        std::vector<Heard> heard = EffectsHeard();
        if (nSound) {
          ASSERT_EQ(heard.size(), 1u);
          EXPECT_EQ(heard[0].kind, NullEffect::Play);
          EXPECT_EQ(heard[0].nSound, nSound);
        } else {
          EXPECT_TRUE(heard.empty());
        }
        EXPECT_EQ(GetFocus(), hWndMain);
      })
      .WaitUntil([] { return ScreenMismatches() == 0; }, 5);
}

TEST(UndoTest, CtrlZAndBackspaceTakeBackAFillAndAClearAndTheFileHoldsWhatIsShown) {
  WorkFolder folder;
  WriteLayoutPages(1);
  static PageState read, filled, twoFilled;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { read = Shown(); });
  Fill(app, kLarge, 40).Then([] { filled = Shown(); });
  Step(app, CtrlZ, &read, SOUND_CLEAR);
  // The page left is stored as it is shown: blank again, flag and all.
  Turn(app, IDC_DOWN, 1).Then([] { EXPECT_EQ(FileDifferences("compgam.tn7", read), 0); });
  Turn(app, IDC_UP, 0);
  Fill(app, kLarge, 40);
  Fill(app, kOther, 41).Then([] {
    twoFilled = Shown();
    PostMessageA(hWndMain, WM_COMMAND, IDC_CLEAR, 0);
  });
  app.WaitUntil([] { return bmfhDib.bfReserved1 == 1 && Idle(); })
      .Then([] { EXPECT_EQ(CountInArea(kOther, COLOR_BLANK), kOther.Pixels()); });
  Step(app, Backspace, &twoFilled, SOUND_CLEAR);
  Step(app, Backspace, &filled, SOUND_CLEAR);
  app.Run();
  // The close stored the page as the undo left it.
  EXPECT_EQ(FileDifferences("compgam.tn7", filled), 0);
}

TEST(UndoTest, FiftyStepsOfSixtyAreKeptAndTheFiftyFirstUndoDoesNothing) {
  WorkFolder folder;
  WriteLayoutPages(1);
  static PageState states[61];
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { states[0] = Shown(); });
  for (int i = 1; i <= 60; i++) Fill(app, kSmall, i).Then([i] { states[i] = Shown(); });
  for (int i = 59; i >= 10; i--) Step(app, CtrlZ, &states[i], SOUND_CLEAR);
  Step(app, CtrlZ, &states[10], 0);
  Step(app, Backspace, &states[10], 0);
  // And back up the whole way.
  for (int i = 11; i <= 60; i++) Step(app, CtrlY, &states[i], SOUND_CLICK);
  Step(app, CtrlY, &states[60], 0);
  app.Run();
}

TEST(UndoTest, RedoWithBothKeysAndANewFillDropsWhatWasUndone) {
  WorkFolder folder;
  WriteLayoutPages(1);
  static PageState s0, s1, s2, s3;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { s0 = Shown(); });
  Fill(app, kLarge, 40).Then([] { s1 = Shown(); });
  Fill(app, kOther, 41).Then([] { s2 = Shown(); });
  struct Case {
    void (*press)();
    const PageState* expected;
    int nSound;
  } static const kBeforeNewFill[] = {
      {CtrlZ, &s1, SOUND_CLEAR}, {CtrlZ, &s0, SOUND_CLEAR},      {CtrlZ, &s0, 0},
      {CtrlY, &s1, SOUND_CLICK}, {ShiftCtrlZ, &s2, SOUND_CLICK}, {CtrlY, &s2, 0},
      {CtrlZ, &s1, SOUND_CLEAR},
  };
  static const Case kAfterNewFill[] = {
      {CtrlY, &s3, 0}, {ShiftCtrlZ, &s3, 0}, {CtrlZ, &s1, SOUND_CLEAR}, {CtrlZ, &s0, SOUND_CLEAR}};
  for (const Case& c : kBeforeNewFill) Step(app, c.press, c.expected, c.nSound);
  Fill(app, kCorner, 42).Then([] { s3 = Shown(); });
  for (const Case& c : kAfterNewFill) Step(app, c.press, c.expected, c.nSound);
  app.Run();
}

// A page turned away from and back to keeps its steps; each page has steps of its own.
TEST(UndoTest, EachPageKeepsItsStepsAcrossPageTurns) {
  WorkFolder folder;
  WriteLayoutPages(1);
  static PageState page0Read, page0Filled, page1Read;
  static Area page1Area;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { page0Read = Shown(); });
  Fill(app, kLarge, 40).Then([] { page0Filled = Shown(); });
  Turn(app, IDC_DOWN, 1).Then([] {
    page1Read = Shown();
    // A one-pixel area of page 1 that is not outline, to click on.
    for (int y = 0; y < kPageHeight && page1Area.right == 0; y++)
      for (int x = 0; x < kPageWidth && page1Area.right == 0; x++)
        if (PagePixel(x, y) != 0 && PagePixel(x, y) != 43) page1Area = {x, y, x + 1, y + 1};
    ASSERT_NE(page1Area.right, 0);
  });
  app.Then([] {
       FillColor = 43;
       null_click(page1Area.Centre().x, page1Area.Centre().y);
     })
      .WaitUntil([] { return Differences(page1Read) > 0 && Idle(); });
  // Down and Up: page 1 is read back from its file, its step still there.
  Turn(app, IDC_DOWN, 2);
  Turn(app, IDC_UP, 1);
  Step(app, CtrlZ, &page1Read, SOUND_CLEAR);
  Step(app, CtrlZ, &page1Read, 0);  // page 0's step is not page 1's
  Turn(app, IDC_UP, 0).Then([] {
        EXPECT_EQ(Differences(page0Filled), 0);
        EXPECT_EQ(FileDifferences("dollhous.tn7", page1Read), 0);
      });
  Step(app, CtrlZ, &page0Read, SOUND_CLEAR);
  Step(app, CtrlY, &page0Filled, SOUND_CLICK);
  app.Run();
}

// A page file changed behind the program's back is not patched with steps of another picture.
TEST(UndoTest, StepsOfAPageWhoseFileChangedAreForgotten) {
  WorkFolder folder;
  WriteLayoutPages(1);
  static PageState other;
  AppScript app;
  StartColoringScreen(app);
  Fill(app, kLarge, 40);
  Turn(app, IDC_DOWN, 1).Then([] {
    // Another picture in page 0's file: kLarge is outline there.
    WriteBytes(kPageNames[0], BuildPage8([](int x, int y) { return (uint8_t)(kLarge.Contains(x, y) ? 0 : COLOR_BLANK); }, 0));
  });
  Turn(app, IDC_UP, 0).Then([] { other = Shown(); });
  Step(app, CtrlZ, &other, 0);
  Step(app, CtrlY, &other, 0);
  app.Run();
}

// An undo asked for while a fill or a clear spreads (by its key, or by its command as the browser's
// menu may send it) waits for the spread's end, and then takes back the whole of it.
struct SpreadCase {
  const char* what;
  bool bClear;
  bool bByKey;
};
class UndoDuringSpreadTest : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(UndoDuringSpreadTest, WaitsForTheSpreadsEnd) {
  WorkFolder folder;
  WriteLayoutPages(0);
  static SpreadCase c;
  static PageState before;
  static bool bAsked, bReleased;
  static std::unique_ptr<Probe> probe;
  c = GetParam();
  AppScript app;
  StartColoringScreen(app);
  if (c.bClear) Fill(app, kLarge, 40);
  app.Then([] {
       before = Shown();
       null_clock_set_auto_step(5);  // a spread of many ticks
       probe.reset(new Probe([] {
         if (!AnimationRunning()) return;
         if (!bAsked) {
           bAsked = true;
           if (c.bByKey) {
             null_key_down(VK_CONTROL);
             null_key_down('Z');
           } else {
             PostMessageA(hWndMain, WM_COMMAND, IDC_UNDO, 0);
           }
         } else if (!bReleased) {
           bReleased = true;
           null_key_up('Z');
           null_key_up(VK_CONTROL);
         }
       }));
       if (c.bClear) {
         PostMessageA(hWndMain, WM_COMMAND, IDC_CLEAR, 0);
       } else {
         FillColor = 40;
         null_click(kLarge.Centre().x, kLarge.Centre().y);
       }
     })
      .WaitUntil([] { return Differences(before) == 0 && Idle(); })
      .Then([] {
        probe.reset();
        null_clock_set_auto_step(1);
        if (!bReleased) {
          null_key_up('Z');
          null_key_up(VK_CONTROL);
        }
        EXPECT_TRUE(bAsked);
      });
  // Redo gives the whole spread: the undo took it back once it was over.
  app.Then([] { CtrlY(); }).Then([] {
    if (c.bClear) {
      EXPECT_EQ(bmfhDib.bfReserved1, 1);
      EXPECT_EQ(CountInArea(kLarge, COLOR_BLANK), kLarge.Pixels());
    } else {
      EXPECT_EQ(CountInArea(kLarge, 40), kLarge.Pixels());
    }
  });
  Step(app, CtrlZ, &before, SOUND_CLEAR);
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(Spreads, UndoDuringSpreadTest,
                         ::testing::Values(SpreadCase{"KeyDuringFill", false, true},
                                           SpreadCase{"CommandDuringFill", false, false},
                                           SpreadCase{"KeyDuringClear", true, true},
                                           SpreadCase{"CommandDuringClear", true, false}),
                         [](const ::testing::TestParamInfo<SpreadCase>& info) { return std::string(info.param.what); });

// A close or a sleep right after an undo stores the page as the undo left it.
struct LeaveCase {
  const char* what;
  void (*leave)();
};
class StoreAfterUndoTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(StoreAfterUndoTest, StoresTheUndonePage) {
  WorkFolder folder;
  WriteLayoutPages(1);
  static PageState read;
  static void (*leave)();
  leave = GetParam().leave;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { read = Shown(); });
  // The fill is stored by a page turn there and back, so that only the undo differs from the file.
  Fill(app, kLarge, 40);
  Turn(app, IDC_DOWN, 1);
  Turn(app, IDC_UP, 0)
      .Then([] { CtrlZ(); })
      .Then([] {
        EXPECT_EQ(Differences(read), 0);
        leave();
      })
      .Then([] { EXPECT_EQ(FileDifferences("compgam.tn7", read), 0); });
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(Leaving, StoreAfterUndoTest,
                         ::testing::Values(LeaveCase{"Close", [] { null_window_close(); }},
                                           LeaveCase{"Sleep", [] {
                                                       SendMessageA(hWndMain, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
                                                     }}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.what); });

// The undo keys are keys of the coloring screen only; Ctrl with a letter of a button is no letter.
TEST(UndoTest, KeysThatDoNothing) {
  WorkFolder folder;
  WriteLayoutPages(1);
  static PageState filled;
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; })
      .Then([] {
        Backspace();
        CtrlZ();
      })
      .Then([] { EXPECT_EQ(nScreenState, SCREEN_INTRO); });
  StartColoringScreen(app);
  Fill(app, kLarge, 40).Then([] {
    filled = Shown();
    for (int vk : {'C', 'Q', 'I', 'P'}) CtrlPress(vk);
    null_key_press('Z');
    null_key_press('Y');
  });
  app.Then([] {}).Then([] {
    EXPECT_EQ(Differences(filled), 0);
    EXPECT_EQ(nCurrentPage, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
  });
  app.Run();
  EXPECT_FALSE(app.EndedByItself());
}

}  // namespace
