// Every way of closing the coloring screen stores the page being coloured; closing the intro
// screen writes nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <windows.h>

#include <memory>

#include "coloring_screen.h"

namespace {

struct CloseCase {
  const char* what;
  void (*close)();
};

class CloseTest : public ::testing::TestWithParam<CloseCase> {};
class IntroCloseTest : public ::testing::TestWithParam<CloseCase> {};

const CloseCase kSystemCloses[] = {
    {"WindowManager", [] { null_window_close(); }},
    {"AltF4", [] {
       null_key_down(VK_F4, 0, true);
       null_key_up(VK_F4, true);
     }},
    {"Sigterm", [] { raise(SIGTERM); }},
    {"LogoutSighup", [] { raise(SIGHUP); }},
};
const CloseCase kQuit = {"QuitCommand", [] { PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0); }};

TEST_P(CloseTest, ColoringScreenCloseStoresTheColouring) {
  WorkFolder folder;
  for (int i = 0; i < 6; i++) WriteSyntheticPage(i);
  int nFilled = -1;
  AppScript app;
  app.WaitUntil([] { return nScreenState == 2; })
      .Then([] { null_key_press(VK_RETURN, '\r'); })
      .WaitUntil([] { return nScreenState == 0 && IsWindowEnabled(hWndMain) && PaletteButtons[0].hwnd; })
      .Then([] { null_click(70 + 5, 70 + 5); })
      .WaitUntil([] { return lpDib[PixelOffset(5, 5)] != 225 && IsWindowEnabled(hWndMain); })
      .Then([&] {
        nFilled = lpDib[PixelOffset(5, 5)];
        GetParam().close();
      });
  app.Run();

  Bytes page = ReadBytes("compgam.tn7");
  ASSERT_EQ(page.size(), kPage8FileSize);
  EXPECT_EQ(Get16(page, kBitCount), 8);
  EXPECT_EQ(nFilled, 29);
  EXPECT_EQ(page[1078 + 660 * (459 - 5) + 5], 29);
  EXPECT_EQ(Get16(page, kBlankFlag), 0);
  EXPECT_FALSE(FileExists("compgam.tn7.tmp"));
}

TEST_P(IntroCloseTest, IntroScreenCloseWritesNothing) {
  WorkFolder folder;
  for (int i = 0; i < 6; i++) WriteSyntheticPage(i);
  const Bytes before = ReadBytes("compgam.tn7");
  AppScript app;
  app.WaitUntil([] { return nScreenState == 2; }).Then([] { GetParam().close(); });
  app.Run();
  EXPECT_EQ(ReadBytes("compgam.tn7"), before);
}

// A close from the window manager while a fill or a clear runs: the spread finishes, its loop
// sound stops, the ending screen shows the arrow, and the page is stored whole with its flag.
struct SpreadCase {
  const char* what;
  uint16_t blankFlagBefore;
  void (*start)();
  bool (*under_way)();
  int nColourAfter;  // of every pixel of kLarge
  uint16_t blankFlagAfter;
};

const SpreadCase kSpreads[] = {
    {"Fill", 1, [] { null_click(kLarge.Centre().x, kLarge.Centre().y); },
     [] { return CountInArea(kLarge, kStartColor) > 0; }, kStartColor, 0},
    {"Clear", 0, [] { PostMessageA(hWndMain, WM_COMMAND, IDC_CLEAR, 0); },
     [] { return CountInArea(kOther, 225) == kOther.Pixels() && PagePixel(0, 0) != 225; }, 225, 1},
};

class CloseDuringSpreadTest : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(CloseDuringSpreadTest, SpreadFinishesThenThePageIsStoredWithItsFlag) {
  const SpreadCase& spread = GetParam();
  WorkFolder folder;
  WriteLayoutPages(spread.blankFlagBefore);
  if (spread.blankFlagBefore == 0)  // a coloured page 0: kLarge already holds colour 7
    WriteBytes(kPageNames[0], BuildPage8([](int x, int y) { return (uint8_t)(LayoutColor(x, y) ? 7 : 0); }, 0));
  static std::unique_ptr<Probe> probe;
  static bool bClosed;
  static bool bAnimatingAtClose;
  bClosed = false;
  std::vector<Heard> heardAtEnding;
  std::string cursorAtEnding;
  AppScript app;
  StartColoringScreen(app);
  app.Then([&] {
       probe.reset(new Probe([&] {
         if (!bClosed && GetParam().under_way()) {
           bClosed = true;
           bAnimatingAtClose = !IsWindowEnabled(hWndMain);
           null_window_close();
         }
       }));
       null_audio_clear_events();
       spread.start();
     })
      .WaitUntil([] { return bBusy != 0; }, 400)  // the ending screen
      .Then([&] {
        heardAtEnding = EffectsHeard();
        cursorAtEnding = null_cursor();
        probe.reset();
      })
      .Then([] { null_key_press(VK_RETURN, '\r'); });
  app.Run();

  EXPECT_TRUE(bClosed);
  EXPECT_TRUE(bAnimatingAtClose);
  Bytes page = ReadBytes(kPageNames[0]);
  ASSERT_EQ(page.size(), kPage8FileSize);
  EXPECT_EQ(Get16(page, kBlankFlag), spread.blankFlagAfter);
  int nWrong = 0;
  for (int y = kLarge.top; y < kLarge.bottom; y++)
    for (int x = kLarge.left; x < kLarge.right; x++) nWrong += page[1078 + 660 * (459 - y) + x] != spread.nColourAfter;
  EXPECT_EQ(nWrong, 0);
  int nLoops = 0, nStops = 0;
  for (const Heard& h : heardAtEnding) {
    nLoops += h.kind == NullEffect::Loop;
    nStops += h.kind == NullEffect::Stop;
  }
  EXPECT_EQ(nStops, nLoops) << "a loop sound still plays under the ending screen";
  EXPECT_EQ(cursorAtEnding, "arrow");
}

INSTANTIATE_TEST_SUITE_P(Spreads, CloseDuringSpreadTest, ::testing::ValuesIn(kSpreads),
                         [](const ::testing::TestParamInfo<SpreadCase>& info) { return std::string(info.param.what); });

std::string CaseName(const ::testing::TestParamInfo<CloseCase>& info) { return info.param.what; }

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(kSystemCloses[0], kSystemCloses[1], kSystemCloses[2],
                                           kSystemCloses[3], kQuit),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Ways, IntroCloseTest, ::testing::ValuesIn(kSystemCloses), CaseName);

}  // namespace
