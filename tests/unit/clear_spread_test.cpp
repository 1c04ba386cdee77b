// The clear's spread over small pages: what it blanks, what it leaves, and its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "coloring/Spread.h"
#include "pages/ColorTable.h"

namespace {

int nFrames;
BOOL CountFrame(BOOL bFrameDue) {
  if (bFrameDue) nFrames++;
  return TRUE;
}

struct Page {
  LONG nWidth, nHeight;
  std::vector<BYTE> bits, mask;
  Page(LONG w, LONG h, BYTE color) : nWidth(w), nHeight(h), bits(w * h, color), mask(w * h, MASK_UNVISITED) {}
  BYTE& At(LONG x, LONG y) { return bits[nWidth * (nHeight - 1 - y) + x]; }
  void Clear() {
    nFrames = 0;
    SpreadClear(bits.data(), mask.data(), nWidth, nHeight, CountFrame);
  }
};

TEST(SpreadClear, BlanksEveryPixelButTheOutlineAlsoInAreasCutOffFromTheCentre) {
  Page page(40, 30, 5);
  // A closed box in a corner, away from the centre, filled with another colour; a line through the
  // centre; the corners of the page coloured.
  for (LONG i = 0; i < 10; i++) {
    page.At(i, 0) = page.At(i, 9) = page.At(0, i) = page.At(9, i) = 0;
  }
  for (LONG y = 1; y < 9; y++)
    for (LONG x = 1; x < 9; x++) page.At(x, y) = 200;
  for (LONG x = 10; x < 40; x++) page.At(x, 15) = 0;
  page.At(39, 29) = 224;
  std::vector<BYTE> before = page.bits;

  page.Clear();
  for (size_t i = 0; i < before.size(); i++) {
    ASSERT_EQ(page.bits[i], before[i] == 0 ? 0 : COLOR_BLANK) << "pixel " << i;
    ASSERT_EQ(page.mask[i], MASK_VISITED) << "mask " << i;
  }
}

TEST(SpreadClear, ClearsAPageIn94Frames) {
  Page page(660, 460, 17);
  page.Clear();
  EXPECT_EQ(nFrames, 94);
  EXPECT_EQ(std::count(page.bits.begin(), page.bits.end(), COLOR_BLANK), 660 * 460);
}

TEST(SpreadClear, TheFirstFrameShowsTheDiamondAroundTheCentre) {
  static Page page(660, 460, 9);
  static bool bChecked;
  bChecked = false;
  nFrames = 0;
  SpreadClear(page.bits.data(), page.mask.data(), 660, 460, [](BOOL) -> BOOL {
    if (bChecked) return TRUE;
    bChecked = true;
    // Ended at the first pixel of diagonal x + y = 566: every pixel within 5 steps of the centre
    // is blank, nothing beyond 7 steps is.
    for (LONG y = 0; y < 460; y++)
      for (LONG x = 0; x < 660; x++) {
        LONG d = labs(x - 330) + labs(y - 230);
        BYTE b = page.At(x, y);
        if (d <= 5) { EXPECT_EQ(b, COLOR_BLANK) << x << "," << y; }
        if (d > 7) { EXPECT_EQ(b, 9) << x << "," << y; }
      }
    return TRUE;
  });
  EXPECT_TRUE(bChecked);
}

}  // namespace
