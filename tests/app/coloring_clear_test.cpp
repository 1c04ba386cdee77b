// The Clear command: what it blanks, its sounds, the blank page it refuses, and the input during it.
#include <algorithm>
#include <memory>

#include "coloring/Spread.h"
#include "coloring_screen.h"
#include "pages/PageTurn.h"

namespace {

void Clear() { PostMessageA(hWndMain, WM_COMMAND, IDC_CLEAR, 0); }

TEST(ColoringClearTest, BlanksAllButTheOutlineWithSound37ThenLoop36) {
  WorkFolder folder;
  WriteLayoutPages(0);
  static std::vector<BYTE> before;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
       for (int y = 0; y < kPageHeight; y++) lpDib[PixelOffset(5, y)] = 100;  // through outline and areas
       before.assign(lpDib, lpDib + PAGE_PIXELS);
       null_mouse_move(kLarge.Centre().x, kLarge.Centre().y);
     })
      .Then([] {
       null_audio_clear_events();
       null_clock_set_auto_step(10);  // so that the clear's frames outlast 450 ms
       Clear();
     })
      .WaitUntil([] { return bmfhDib.bfReserved1 == 1; })
      .Then([] {
        null_clock_set_auto_step(1);
        for (DWORD i = 0; i < PAGE_PIXELS; i++) ASSERT_EQ(lpDib[i], before[i] == 0 ? 0 : COLOR_BLANK) << i;
        EXPECT_EQ(std::count(lpDibClear, lpDibClear + PAGE_PIXELS, MASK_VISITED), (long)PAGE_PIXELS);

        std::vector<Heard> heard = EffectsHeard();
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_EQ(heard[0].kind, NullEffect::Play);
        EXPECT_EQ(heard[0].nSound, SOUND_CLEAR);
        EXPECT_EQ(heard[1].kind, NullEffect::Loop);
        EXPECT_EQ(heard[1].nSound, SOUND_CLEAR_LOOP);
        EXPECT_EQ(heard[2].kind, NullEffect::Stop);
        // 95 frames of about the same cost: the loop comes with the first frame after 450 ms.
        uint32_t nFrameTime = (heard[2].nTime - heard[0].nTime) / 95;
        uint32_t nLoopAfter = heard[1].nTime - heard[0].nTime;
        EXPECT_GT(nLoopAfter, 450u);
        EXPECT_LE(nLoopAfter, 450 + 2 * nFrameTime);
        EXPECT_EQ(null_cursor(), "EditCursor");
        EXPECT_EQ(GetFocus(), hWndMain);
      })
      .WaitUntil([] { return ScreenMismatches() == 0; });
  app.Run();
}

// A page stored blank comes back blank: Clear does nothing until a fill has coloured it.
TEST(ColoringClearTest, BlankPageIsNotClearedAgain) {
  WorkFolder folder;
  WriteLayoutPages(0);
  static std::vector<BYTE> cleared;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { Clear(); })
      .WaitUntil([] { return bmfhDib.bfReserved1 == 1; })
      .Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0); })
      .WaitUntil([] { return nCurrentPage == 1; })
      .Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_UP, 0); })
      .WaitUntil([] { return nCurrentPage == 0; })
      .Then([] {
        EXPECT_EQ(bmfhDib.bfReserved1, 1);
        lpDib[PixelOffset(kOther.left, kOther.top)] = 50;  // a colour the clear would take away
        cleared.assign(lpDib, lpDib + PAGE_PIXELS);
        memset(lpDibClear, 0, PAGE_PIXELS);
        null_audio_clear_events();
        null_mouse_move(kOther.Centre().x, kOther.Centre().y);
      })
      .Then([] { Clear(); })
      .Then([] {
        EXPECT_TRUE(null_audio_effects().empty());
        EXPECT_TRUE(std::equal(cleared.begin(), cleared.end(), lpDib));
        EXPECT_EQ(std::count(lpDibClear, lpDibClear + PAGE_PIXELS, 0), (long)PAGE_PIXELS);
        EXPECT_EQ(null_cursor(), "EditCursor");
        // A fill makes the page coloured again, and Clear works on it.
        null_click(kOther.Centre().x, kOther.Centre().y);
      })
      .WaitUntil([] { return bmfhDib.bfReserved1 == 0; })
      .Then([] { Clear(); })
      .WaitUntil([] { return bmfhDib.bfReserved1 == 1; })
      .Then([] { EXPECT_EQ(CountInArea(kOther, COLOR_BLANK), kOther.Pixels()); });
  app.Run();
}

TEST(ColoringClearTest, InputDuringAClearHasNoEffectAfterwards) {
  WorkFolder folder;
  WriteLayoutPages(0);
  static std::unique_ptr<Probe> probe;
  static bool bInjected;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
       lpDib[PixelOffset(kOther.left, kOther.top)] = 50;
       probe.reset(new Probe([] {
         if (bInjected || IsWindowEnabled(hWndMain)) return;
         bInjected = true;  // the clear is running
         null_click(kSmall.Centre().x, kSmall.Centre().y);
         null_key_press(VK_NEXT);
         null_key_press('C', 'c');
       }));
       Clear();
     })
      .WaitUntil([] { return bmfhDib.bfReserved1 == 1; })
      .Then([] {})
      .Then([] {
        probe.reset();
        EXPECT_TRUE(bInjected);
        EXPECT_EQ(CountInArea(kSmall, COLOR_BLANK), kSmall.Pixels());  // no fill
        EXPECT_EQ(nCurrentPage, 0);
        EXPECT_EQ(bmfhDib.bfReserved1, 1);
      });
  app.Run();
}

}  // namespace
