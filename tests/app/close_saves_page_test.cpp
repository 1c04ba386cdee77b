// Every way of closing the coloring screen stores the page being coloured; closing the intro
// screen writes nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <windows.h>

#include <filesystem>
#include <memory>

#include "build_folders.h"
#include "coloring_screen.h"
#include "sound/MidiPlayer.h"

namespace {

struct CloseCase {
  const char* what;
  void (*close)();
  bool bEndingScreen;  // a close shows it; the end of the session does not
};

class CloseTest : public ::testing::TestWithParam<CloseCase> {};
class IntroCloseTest : public ::testing::TestWithParam<CloseCase> {};

const CloseCase kSystemCloses[] = {
    {"WindowManager", [] { null_window_close(); }, true},
    {"AltF4", [] {
       null_key_down(VK_F4, 0, true);
       null_key_up(VK_F4, true);
     }, true},
    {"Sigterm", [] { raise(SIGTERM); }, false},
    {"CtrlCSigint", [] { raise(SIGINT); }, false},
    {"LogoutSighup", [] { raise(SIGHUP); }, false},
    {"Sigquit", [] { raise(SIGQUIT); }, false},
    {"DisplayLost", [] { null_display_lost(); }, false},
    {"WindowsLogoff", [] {
       if (SendMessageA(hWndMain, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF))
         SendMessageA(hWndMain, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
     }, false},
};
const CloseCase kQuit = {"QuitCommand", [] { PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0); }, true};

// The screen shows the top of the ending screen (the last thing a run shows when it comes up).
bool ShowsEndingScreen() {
  HBITMAP hbm = LoadBitmapA(GetModuleHandleA(NULL), "EndingScrn");
  std::vector<uint32_t> screen = null_screen();
  int nWrong = 0;
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 800; x++) nWrong += (screen[y * 800 + x] & 0xFFFFFF) != BitmapPixel(hbm, x, y);
  DeleteObject(hbm);
  return nWrong == 0;
}

TEST_P(CloseTest, ColoringScreenCloseStoresTheColouring) {
  WorkFolder folder;
  WriteSyntheticPages();
  std::filesystem::copy_file(PlayDir() + "/kroma7.mid", "kroma7.mid");
  int nFilled = -1;
  bool bMusicBefore = false;
  AppScript app;
  StartColoringScreen(app)
      .Then([] { null_click(70 + 5, 70 + 5); })
      .WaitUntil([] { return lpDib[PixelOffset(5, 5)] != COLOR_BLANK && IsWindowEnabled(hWndMain); })
      .Then([&] {
        nFilled = lpDib[PixelOffset(5, 5)];
        bMusicBefore = MidiPlayer.hDevice != nullptr;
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
  EXPECT_EQ(ShowsEndingScreen(), GetParam().bEndingScreen);
  EXPECT_FALSE(IsWindow(hWndMain));
  EXPECT_TRUE(bMusicBefore);
  if (!GetParam().bEndingScreen) { EXPECT_EQ(MidiPlayer.hDevice, nullptr) << "the music plays on"; }
}

TEST_P(IntroCloseTest, IntroScreenCloseWritesNothing) {
  WorkFolder folder;
  WriteSyntheticPages();
  const Bytes before = ReadBytes("compgam.tn7");
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; }).Then([] { GetParam().close(); });
  app.Run();
  EXPECT_EQ(ReadBytes("compgam.tn7"), before);
}

// The system about to sleep (in the browser, a hidden tab): colouring not yet stored is stored
// and the run goes on; a page as it was read is not written again.
TEST(SuspendTest, StoresNewColouringAndTheRunGoesOn) {
  WorkFolder folder;
  WriteSyntheticPages();
  bool bWrittenUnchanged = true, bRunning = false;
  int nStored = -1;
  AppScript app;
  StartColoringScreen(app)
      .Then([&] {
        std::filesystem::remove("compgam.tn7");  // a store would bring it back
        SendMessageA(hWndMain, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
        bWrittenUnchanged = FileExists("compgam.tn7");
        null_click(70 + 5, 70 + 5);
      })
      .WaitUntil([] { return lpDib[PixelOffset(5, 5)] != COLOR_BLANK && IsWindowEnabled(hWndMain); })
      .Then([&] {
        SendMessageA(hWndMain, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
        Bytes page = ReadBytes("compgam.tn7");
        if (page.size() == kPage8FileSize) nStored = page[1078 + 660 * (459 - 5) + 5];
        bRunning = IsWindow(hWndMain) && !ShowsEndingScreen();
      });
  app.Run();
  EXPECT_FALSE(bWrittenUnchanged);
  EXPECT_EQ(nStored, 29);
  EXPECT_TRUE(bRunning);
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
     [] { return CountInArea(kOther, COLOR_BLANK) == kOther.Pixels() && PagePixel(0, 0) != COLOR_BLANK; }, COLOR_BLANK, 1},
};

// The pixels of kLarge in a stored page file that are not of nColour.
int WrongInLarge(const Bytes& page, int nColour) {
  int nWrong = 0;
  for (int y = kLarge.top; y < kLarge.bottom; y++)
    for (int x = kLarge.left; x < kLarge.right; x++) nWrong += page[1078 + 660 * (459 - y) + x] != nColour;
  return nWrong;
}

// The end of the session while a fill or a clear runs: the same page, no ending screen. On a
// Windows log-off the process may be ended as soon as WM_ENDSESSION returns, so the page file
// holds the whole spread by then, and nothing is stored after.
enum SpreadStop { STOP_CLOSE, STOP_SIGTERM, STOP_LOGOFF };
struct SpreadEnd {
  SpreadCase spread;
  SpreadStop stop;
};

class CloseDuringSpreadTest : public ::testing::TestWithParam<SpreadEnd> {};

TEST_P(CloseDuringSpreadTest, SpreadFinishesThenThePageIsStoredWithItsFlag) {
  const SpreadCase& spread = GetParam().spread;
  const bool bSessionEnd = GetParam().stop != STOP_CLOSE;
  WorkFolder folder;
  WriteLayoutPages(spread.blankFlagBefore);
  if (spread.blankFlagBefore == 0)  // a coloured page 0: kLarge already holds colour 7
    WriteBytes(kPageNames[0], BuildPage8([](int x, int y) { return (uint8_t)(LayoutColor(x, y) ? 7 : 0); }, 0));
  static std::unique_ptr<Probe> probe;
  static bool bClosed;
  static bool bAnimatingAtClose;
  static Bytes pageAtReturn;
  bClosed = false;
  pageAtReturn.clear();
  std::vector<Heard> heardAtEnd;
  std::string cursorAtEnding;
  AppScript app;
  StartColoringScreen(app);
  app.Then([&] {
    probe.reset(new Probe([&] {
      if (!bClosed && GetParam().spread.under_way()) {
        bClosed = true;
        bAnimatingAtClose = !IsWindowEnabled(hWndMain);
        switch (GetParam().stop) {
          case STOP_CLOSE: null_window_close(); break;
          case STOP_SIGTERM: raise(SIGTERM); break;
          case STOP_LOGOFF: {
            SendMessageA(hWndMain, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            SendMessageA(hWndMain, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            pageAtReturn = ReadBytes(kPageNames[0]);
            std::filesystem::remove(kPageNames[0]);  // a later store would bring it back again
            break;
          }
        }
      }
    }));
    null_audio_clear_events();
    spread.start();
  });
  if (!bSessionEnd)
    app.WaitUntil([] { return bBusy != 0; }, 400)  // the ending screen
        .Then([&] {
          heardAtEnd = EffectsHeard();
          cursorAtEnding = null_cursor();
          probe.reset();
        })
        .Then([] { null_key_press(VK_RETURN, '\r'); });
  app.Run();
  if (bSessionEnd) heardAtEnd = EffectsHeard();
  probe.reset();

  EXPECT_TRUE(bClosed);
  EXPECT_TRUE(bAnimatingAtClose);
  if (GetParam().stop == STOP_LOGOFF) {
    EXPECT_FALSE(FileExists(kPageNames[0])) << "the page was stored again after WM_ENDSESSION returned";
  }
  Bytes page = GetParam().stop == STOP_LOGOFF ? pageAtReturn : ReadBytes(kPageNames[0]);
  ASSERT_EQ(page.size(), kPage8FileSize);
  EXPECT_EQ(Get16(page, kBlankFlag), spread.blankFlagAfter);
  EXPECT_EQ(WrongInLarge(page, spread.nColourAfter), 0);
  int nLoops = 0, nStops = 0;
  for (const Heard& h : heardAtEnd) {
    nLoops += h.kind == NullEffect::Loop;
    nStops += h.kind == NullEffect::Stop;
  }
  EXPECT_EQ(nStops, nLoops) << "a loop sound still plays";
  if (bSessionEnd)
    EXPECT_FALSE(ShowsEndingScreen());
  else
    EXPECT_EQ(cursorAtEnding, "arrow");
}

const char* const kStopNames[] = {"Close", "Sigterm", "Logoff"};
INSTANTIATE_TEST_SUITE_P(Spreads, CloseDuringSpreadTest,
                         ::testing::Values(SpreadEnd{kSpreads[0], STOP_CLOSE}, SpreadEnd{kSpreads[1], STOP_CLOSE},
                                           SpreadEnd{kSpreads[0], STOP_SIGTERM}, SpreadEnd{kSpreads[1], STOP_SIGTERM},
                                           SpreadEnd{kSpreads[0], STOP_LOGOFF}, SpreadEnd{kSpreads[1], STOP_LOGOFF}),
                         [](const ::testing::TestParamInfo<SpreadEnd>& info) {
                           return std::string(info.param.spread.what) + kStopNames[info.param.stop];
                         });

// The system about to sleep while a fill or a clear runs: nothing is stored while the page is
// half done; the spread finishes at once and the whole page is stored with its flag.
class SuspendDuringSpreadTest : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(SuspendDuringSpreadTest, NoHalfPageIsStoredThenTheWholeOne) {
  const SpreadCase& spread = GetParam();
  WorkFolder folder;
  WriteLayoutPages(spread.blankFlagBefore);
  if (spread.blankFlagBefore == 0)
    WriteBytes(kPageNames[0], BuildPage8([](int x, int y) { return (uint8_t)(LayoutColor(x, y) ? 7 : 0); }, 0));
  static Bytes before;
  static bool bSuspended, bUnchangedAtSuspend;
  before = ReadBytes(kPageNames[0]);
  bSuspended = bUnchangedAtSuspend = false;
  static std::unique_ptr<Probe> probe;
  Bytes stored;
  AppScript app;
  StartColoringScreen(app);
  app.Then([&] {
       probe.reset(new Probe([] {
         if (bSuspended || !GetParam().under_way()) return;
         bSuspended = true;
         SendMessageA(hWndMain, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
         bUnchangedAtSuspend = ReadBytes(kPageNames[0]) == before;
       }));
       spread.start();
     })
      .WaitUntil([] { return bSuspended && IsWindowEnabled(hWndMain); }, 400)
      .Then([&] {
        probe.reset();
        stored = ReadBytes(kPageNames[0]);
      });
  app.Run();
  probe.reset();

  EXPECT_TRUE(bSuspended);
  EXPECT_TRUE(bUnchangedAtSuspend) << "a half page was stored";
  ASSERT_EQ(stored.size(), kPage8FileSize);
  EXPECT_EQ(Get16(stored, kBlankFlag), spread.blankFlagAfter);
  EXPECT_EQ(WrongInLarge(stored, spread.nColourAfter), 0);
}

INSTANTIATE_TEST_SUITE_P(Spreads, SuspendDuringSpreadTest, ::testing::ValuesIn(kSpreads),
                         [](const ::testing::TestParamInfo<SpreadCase>& info) { return std::string(info.param.what); });

std::string CaseName(const ::testing::TestParamInfo<CloseCase>& info) { return info.param.what; }

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(kSystemCloses[0], kSystemCloses[1], kSystemCloses[2], kSystemCloses[3],
                                           kSystemCloses[4], kSystemCloses[5], kSystemCloses[6], kSystemCloses[7],
                                           kQuit),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Ways, IntroCloseTest, ::testing::ValuesIn(kSystemCloses), CaseName);

}  // namespace
