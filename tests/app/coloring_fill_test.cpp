// A click on the picture: which clicks fill, the sounds of short and long fills, the cursor and
// the input during a fill.
#include <algorithm>
#include <memory>

#include "coloring/PointerInput.h"
#include "coloring_screen.h"
#include "pages/PageTurn.h"

namespace {

TEST(ColoringFillTest, ShortFillPlaysOnlyItsStartSound) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  ClickToFill(app, kSmall)
      .Then([] {
        std::vector<Heard> heard = EffectsHeard();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].kind, NullEffect::Play);
        EXPECT_GE(heard[0].nSound, SOUND_FILL_FIRST);
        EXPECT_LE(heard[0].nSound, SOUND_FILL_LAST);
        EXPECT_EQ(CountInArea(kLarge, COLOR_BLANK), kLarge.Pixels() - kStripe.Pixels());
        EXPECT_EQ(bmfhDib.bfReserved1, 0);
        EXPECT_EQ(null_cursor(), "EditCursor");  // from the posted mouse move
        EXPECT_EQ(GetFocus(), hWndMain);
      })
      .WaitUntil([] { return ScreenMismatches() == 0; });
  app.Run();
}

TEST(ColoringFillTest, LongFillLoopsSound35FromItsFirstFrameAfter450msUntilItEnds) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  ClickToFill(app, kLarge)
      .Then([] {
        std::vector<Heard> heard = EffectsHeard();
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_EQ(heard[0].kind, NullEffect::Play);
        EXPECT_GE(heard[0].nSound, SOUND_FILL_FIRST);
        EXPECT_LE(heard[0].nSound, SOUND_FILL_LAST);
        EXPECT_EQ(heard[1].kind, NullEffect::Loop);
        EXPECT_EQ(heard[1].nSound, SOUND_FILL_LOOP);
        EXPECT_EQ(heard[2].kind, NullEffect::Stop);
        // 10,001 pixels taken give frames after 2,501, 5,002, 7,503 and 10,004... of them: the
        // loop starts at the first, whose time is a quarter of the fill's, and well past 450 ms.
        uint32_t nLoopAfter = heard[1].nTime - heard[0].nTime;
        uint32_t nFillTime = heard[2].nTime - heard[0].nTime;
        EXPECT_GT(nLoopAfter, 450u);
        EXPECT_LT(nLoopAfter, nFillTime * 4 / 10);
        EXPECT_EQ(CountInArea(kStripe, kStartColor), kStripe.Pixels());
      });
  app.Run();
}

TEST(ColoringFillTest, ClicksOnOutlinesOnTheFillColourOrOutsideThePageDoNothing) {
  WorkFolder folder;
  WriteLayoutPages(1);
  static const POINT kClicks[] = {
      {70 + 80, 70 + 80},                              // outline
      {70 + kFilled.left + 3, 70 + kFilled.top + 3},   // already of the fill colour
      {730, 300}, {300, 69}, {69, 300}, {300, 530},    // just outside the page
  };
  static std::vector<BYTE> before;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
    before.assign(lpDib, lpDib + PAGE_PIXELS);
    null_audio_clear_events();
  });
  for (const POINT& pt : kClicks) {
    app.Then([pt] { null_click(pt.x, pt.y); }).Then([pt] {
      EXPECT_TRUE(null_audio_effects().empty()) << pt.x << "," << pt.y;
      EXPECT_TRUE(std::equal(before.begin(), before.end(), lpDib)) << pt.x << "," << pt.y;
      EXPECT_EQ(bmfhDib.bfReserved1, 1) << pt.x << "," << pt.y;
    });
  }
  // The page's corners are its first and last pixels.
  app.Then([] { null_click(70, 70); })
      .WaitUntil([] { return CountInArea(kSmall, kStartColor) == kSmall.Pixels(); })
      .Then([] { null_click(729, 529); })
      .WaitUntil([] { return CountInArea(kCorner, kStartColor) == kCorner.Pixels(); });
  app.Run();
}

TEST(ColoringFillTest, HourglassAndNoInputDuringAFillThenTheCursorComesBack) {
  WorkFolder folder;
  WriteLayoutPages(0);  // not blank: a clear would run
  static std::unique_ptr<Probe> probe;
  static int nSamples, nBusyCursor, nEnabled;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
       probe.reset(new Probe([] {
         if (CountInArea(kLarge, kStartColor) == 0 || CountInArea(kLarge, kStartColor) == kLarge.Pixels()) return;
         nSamples++;
         nBusyCursor += null_cursor() == "wait";
         nEnabled += IsWindowEnabled(hWndMain) != 0;
       }));
       // The click fills; what follows comes while it runs.
       null_click(kLarge.Centre().x, kLarge.Centre().y);
       null_key_press('C', 'c');
       null_click(kOther.Centre().x, kOther.Centre().y);
       null_key_press(VK_DOWN);
       null_click(ColorButtons[3].x + 20, ColorButtons[3].y + 20);
     })
      .WaitUntil([] { return CountInArea(kLarge, kStartColor) == kLarge.Pixels(); })
      .Then([] {})  // whatever was left of that input has had its chance
      .Then([] {
        probe.reset();
        EXPECT_GT(nSamples, 0);
        EXPECT_EQ(nBusyCursor, nSamples);
        EXPECT_EQ(nEnabled, 0);
        EXPECT_EQ(CountInArea(kOther, COLOR_BLANK), kOther.Pixels());  // no second fill
        EXPECT_EQ(bmfhDib.bfReserved1, 0);                     // no clear
        EXPECT_EQ(CountInArea(kFilled, kStartColor), kFilled.Pixels());
        EXPECT_EQ(nCurrentPage, 0);                            // no page turn
        EXPECT_EQ(FillColor, kStartColor);                     // no colour chosen
        EXPECT_EQ(null_cursor(), "arrow");  // the pointer was left over the frame
        EXPECT_TRUE(IsWindowEnabled(hWndMain));
      });
  app.Run();
}

// The quit message taken from the queue by a fill is left for the main loop, and the fill stops.
TEST(ColoringFillTest, QuitMessageDuringAFillEndsTheFillAndTheRun) {
  WorkFolder folder;
  WriteLayoutPages(1);
  static std::unique_ptr<Probe> probe;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
    probe.reset(new Probe([] {
      static bool bPosted = false;
      if (!bPosted && CountInArea(kLarge, kStartColor) > 0) {
        bPosted = true;
        PostQuitMessage(0);
      }
    }));
    null_click(kLarge.Centre().x, kLarge.Centre().y);
  });
  app.Run();
  int nColoured = CountInArea(kLarge, kStartColor);
  EXPECT_GT(nColoured, 0);
  EXPECT_LT(nColoured, kLarge.Pixels());
  probe.reset();
}

TEST(ColoringFillTest, PaintCursorExactlyOverThePicture) {
  WorkFolder folder;
  WriteLayoutPages(1);
  struct Case {
    int x, y;
    const char* cursor;
  } static const kCases[] = {
      {70, 70, "EditCursor"},  {729, 529, "EditCursor"}, {400, 300, "EditCursor"},
      {69, 300, "arrow"},      {730, 300, "arrow"},      {300, 69, "arrow"},
      {300, 530, "arrow"},     {729, 70, "EditCursor"},  {70, 529, "EditCursor"},
  };
  AppScript app;
  StartColoringScreen(app);
  for (const Case& c : kCases)
    app.Then([c] { null_mouse_move(c.x, c.y); }).Then([c] {
      EXPECT_EQ(null_cursor(), c.cursor) << c.x << "," << c.y;
    });
  app.Run();
}

// Page 0 is the layout with a row of one-pixel areas at (300 + 2k, 20): each fills at once.
const int kDots = 70;
POINT DotOnScreen(int k) { return {70 + 300 + 2 * k, 70 + 20}; }
void WriteDotPages() {
  WriteBytes(kPageNames[0], BuildPage8([](int x, int y) {
               bool bDot = y == 20 && x >= 300 && x < 300 + 2 * kDots && x % 2 == 0;
               return (uint8_t)(bDot ? COLOR_BLANK : LayoutColor(x, y));
             }, 1));
  WriteSyntheticPages(1);
}

// Each fill draws its start sound from 1..34 without repeating one before all were heard.
TEST(ColoringFillTest, StartSoundsComeFromTheFillSoundsEachOncePerRound) {
  WorkFolder folder;
  WriteDotPages();
  std::vector<int> sounds;
  AppScript app;
  StartColoringScreen(app);
  for (int k = 0; k < 2 * (SOUND_FILL_LAST - SOUND_FILL_FIRST + 1); k++) {
    app.Then([k] {
      null_audio_clear_events();
      null_click(DotOnScreen(k).x, DotOnScreen(k).y);
    });
    app.WaitUntil([k] { return PagePixel(300 + 2 * k, 20) == kStartColor; }).Then([&sounds] {
      std::vector<Heard> heard = EffectsHeard();
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0].kind, NullEffect::Play);
      sounds.push_back(heard[0].nSound);
    });
  }
  app.Run();
  const int nRound = SOUND_FILL_LAST - SOUND_FILL_FIRST + 1;
  ASSERT_EQ(sounds.size(), 2u * nRound);
  for (int nFirst : {0, nRound}) {
    std::vector<int> round(sounds.begin() + nFirst, sounds.begin() + nFirst + nRound);
    std::sort(round.begin(), round.end());
    for (int i = 0; i < nRound; i++) EXPECT_EQ(round[i], SOUND_FILL_FIRST + i) << "round from fill " << nFirst;
  }
}

// Input that comes in while the fill draws its last frame is dropped when the fill ends: a
// click on another area and a typed C are lost.
TEST(ColoringFillTest, InputArrivingAsTheFillEndsIsDropped) {
  WorkFolder folder;
  WriteDotPages();
  bool bInjected = false;
  AppScript app;
  StartColoringScreen(app);
  app.Then([&bInjected] {
        null_set_present_hook([&bInjected] {
          if (bInjected || PagePixel(300, 20) != kStartColor) return;
          bInjected = true;  // the last frame of the one-pixel fill
          null_click(kSmall.Centre().x, kSmall.Centre().y);
          null_key_press('C', 'c');
        });
        null_click(DotOnScreen(0).x, DotOnScreen(0).y);
      })
      .WaitUntil([&bInjected] { return bInjected && IsWindowEnabled(hWndMain); })
      .Then([] { null_set_present_hook(nullptr); })
      .Then([] {
        EXPECT_EQ(CountInArea(kSmall, COLOR_BLANK), kSmall.Pixels()) << "the click behind the fill filled";
        EXPECT_EQ(PagePixel(300, 20), kStartColor) << "a clear ran";
        EXPECT_EQ(bmfhDib.bfReserved1, 0);
      });
  // Input after the fill is taken again.
  ClickToFill(app, kSmall);
  app.Run();
}

}  // namespace
