// A page's own title, from the title file beside it, on a plate in place of its title band: the
// bands' paper and ink, the program's font, centred on the bands' baseline; pages without one
// and title files that are no title show the band as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "app_harness.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/PageTurn.h"
#include "screen_check.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"

namespace {

const int STRIP_X = 330, STRIP_Y = 561, STRIP_W = 140, STRIP_H = 10;

void WriteText(const std::string& path, const std::string& text) { WriteBytes(path, Bytes(text.begin(), text.end())); }

uint32_t StripPixel(int x, int y) { return null_screen_pixel(STRIP_X + x, STRIP_Y + y) & 0xFFFFFF; }

// What the strip shows: paper where it is the bands' paper, the box round everything else.
struct Plate {
  int ink = 0, left = STRIP_W, right = -1, top = STRIP_H, bottom = -1;
  bool paperOnly = true;  // every pixel is paper or a shade between paper and ink
};

Plate LookAtStrip(uint32_t paper, uint32_t ink) {
  Plate p;
  for (int y = 0; y < STRIP_H; y++)
    for (int x = 0; x < STRIP_W; x++) {
      uint32_t c = StripPixel(x, y);
      if (c == paper) continue;
      p.ink += c == ink;
      p.left = std::min(p.left, x), p.right = std::max(p.right, x);
      p.top = std::min(p.top, y), p.bottom = std::max(p.bottom, y);
      for (int shift : {0, 8, 16}) {
        int v = (c >> shift) & 255, a = (paper >> shift) & 255, b = (ink >> shift) & 255;
        p.paperOnly &= v >= std::min(a, b) && v <= std::max(a, b);
      }
    }
  return p;
}

// The bands' ink: the darkest pixel of the band of row nRow.
uint32_t BandInk(int nRow) {
  uint32_t ink = 0xFFFFFF;
  int darkest = 3 * 255;
  for (int y = 0; y < STRIP_H; y++)
    for (int x = 0; x < STRIP_W; x++) {
      uint32_t c = BitmapPixel(hbmTitles, x, nRow * STRIP_H + y);
      int light = (c >> 16) + ((c >> 8) & 255) + (c & 255);
      if (light < darkest) darkest = light, ink = c;
    }
  return ink;
}

TEST(TitlePlateTest, AnOwnTitleIsDrawnOnAPlateLikeTheBands) {
  WorkFolder folder;
  WriteSyntheticPages();
  WriteText("compgam.tn7.title", "Fish\n");
  WriteText("farmset.tn7.title", "\xEF\xBB\xBF  F\xC3\xAAte de la mer\r\n");  // BOM, spaces, a Latin-1 letter, CR LF
  Plate fish, fete;
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); });
  app.Then([&] {
       uint32_t paper = BitmapPixel(hbmTitles, 0, 11 * STRIP_H);
       EXPECT_GT(TitleMismatches(11), 0);
       fish = LookAtStrip(paper, BandInk(11));
       PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
     })
      .WaitUntil([] { return nCurrentPage == 1 && ShowsSyntheticPage(1); })
      .Then([] {
        EXPECT_EQ(TitleMismatches(13), 0);  // no title file: the band as before
        PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
      })
      .WaitUntil([] { return nCurrentPage == 2 && ShowsSyntheticPage(2); })
      .Then([&] { fete = LookAtStrip(BitmapPixel(hbmTitles, 0, 17 * STRIP_H), BandInk(17)); })
      .Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_UP, 0); })
      .WaitUntil([] { return nCurrentPage == 1; })
      .Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_UP, 0); })
      .WaitUntil([] { return nCurrentPage == 0 && ShowsSyntheticPage(0); })
      .Then([&] {
        Plate again = LookAtStrip(BitmapPixel(hbmTitles, 0, 11 * STRIP_H), BandInk(11));
        EXPECT_EQ(again.ink, fish.ink);  // turned back to: the plate again
      });
  app.Run();
  // "Fish" in the bands' ink, centred, standing on their baseline (row 8: no letter goes below).
  EXPECT_TRUE(fish.paperOnly);
  EXPECT_GT(fish.ink, 20);
  EXPECT_LE(std::abs(fish.left - (STRIP_W - 1 - fish.right)), 1) << fish.left << ".." << fish.right;
  EXPECT_EQ(fish.bottom, 7);
  EXPECT_LT(fish.right - fish.left, 40);
  // The longer French title: wider, still within the bands' width, centred.
  EXPECT_TRUE(fete.paperOnly);
  EXPECT_GT(fete.right - fete.left, 2 * (fish.right - fish.left));
  EXPECT_GE(fete.left, 3);
  EXPECT_LE(std::abs(fete.left - (STRIP_W - 1 - fete.right)), 1);
  EXPECT_TRUE(null_message_boxes().empty());
}

// Where the strip shows something other than its band's paper, row by row.
std::vector<bool> InkMask(uint32_t paper) {
  std::vector<bool> mask;
  for (int y = 0; y < STRIP_H; y++)
    for (int x = 0; x < STRIP_W; x++) mask.push_back(StripPixel(x, y) != paper);
  return mask;
}

// A Polish title is drawn with its own letters: not the band, and not the letters without their
// marks (the plate of "Zolw" beside it).
TEST(TitlePlateTest, APolishTitleIsDrawnWithItsLetters) {
  WorkFolder folder;
  WriteSyntheticPages();
  WriteText("compgam.tn7.title", "\xC5\xBB\xC3\xB3\xC5\x82w\n");  // "Zolw" with its dot, acute and stroke
  WriteText("dollhous.tn7.title", "Zolw\n");
  Plate polish, plain;
  std::vector<bool> polishMask, plainMask;
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); });
  app.Then([&] {
       EXPECT_GT(TitleMismatches(11), 0);
       uint32_t paper = BitmapPixel(hbmTitles, 0, 11 * STRIP_H);
       polish = LookAtStrip(paper, BandInk(11));
       polishMask = InkMask(paper);
       PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
     })
      .WaitUntil([] { return nCurrentPage == 1 && ShowsSyntheticPage(1); })
      .Then([&] {
        uint32_t paper = BitmapPixel(hbmTitles, 0, 13 * STRIP_H);
        plain = LookAtStrip(paper, BandInk(13));
        plainMask = InkMask(paper);
      });
  app.Run();
  EXPECT_TRUE(polish.paperOnly);
  EXPECT_GT(polish.ink, 20);
  EXPECT_LE(std::abs(polish.left - (STRIP_W - 1 - polish.right)), 1) << polish.left << ".." << polish.right;
  EXPECT_GE(polish.right - polish.left, plain.right - plain.left - 1);
  int differing = 0;
  for (size_t i = 0; i < polishMask.size(); i++) differing += polishMask[i] != plainMask[i];
  EXPECT_GE(differing, 3);  // the acute over o and the stroke through l at least
  EXPECT_TRUE(null_message_boxes().empty());
}

// Title files that are no title: the band is shown as if there were none.
struct NoTitle {
  const char* name;
  std::string text;
};

class NoTitleTest : public testing::TestWithParam<NoTitle> {};

TEST_P(NoTitleTest, LeavesTheBand) {
  WorkFolder folder;
  WriteSyntheticPages();
  const std::string& text = GetParam().text;
  WriteBytes("compgam.tn7.title", Bytes(text.begin(), text.end()));
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); });
  app.Then([] { EXPECT_EQ(TitleMismatches(11), 0); });
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(TitlePlateTest, NoTitleTest,
                         testing::Values(NoTitle{"Empty", ""}, NoTitle{"Spaces", "   \n"},
                                         NoTitle{"TwoLines", "Fish\nand chips\n"}, NoTitle{"Bell", "Fish\x07"},
                                         NoTitle{"TooLong", "a title of far more than twenty-four letters"},
                                         NoTitle{"Utf16", std::string("\xFF\xFE" "F\0i\0s\0h\0", 10)},
                                         NoTitle{"EuroSign", "Fi\xE2\x82\xACsh"}),
                         [](const testing::TestParamInfo<NoTitle>& info) { return std::string(info.param.name); });

}  // namespace
