// Where the printed page lands, and how it is turned.
#include <gtest/gtest.h>

#include <vector>

#include "pages/ColorTable.h"
#include "print/PrintLayout.h"
#include "print/PrintOptions.h"

namespace {

struct LayoutCase {
  int nOption;
  SHORT xPage, yPage;
  int nWidth, nHeight, x, y, yBandB, nScale;
};

TEST(PrintLayout, TableOfPrintableAreas) {
  const LayoutCase cases[] = {
      {PRINT_DEFAULT, 2400, 3200, 1681, 2400, 359, 400, 0, 0},
      {PRINT_ALTERNATE1, 2400, 3200, 1679, 2400, 360, 400, 1600, 0},
      {PRINT_ALTERNATE2, 2400, 3200, 1864, 2664, 268, 268, 1600, 4},
      {PRINT_DEFAULT, 2550, 3300, 1733, 2475, 408, 412, 0, 0},
      {PRINT_ALTERNATE1, 2550, 3300, 1731, 2475, 409, 412, 1649, 0},
      {PRINT_ALTERNATE2, 2550, 3300, 1864, 2664, 343, 318, 1650, 4},
      {PRINT_DEFAULT, 4800, 6400, 3362, 4800, 719, 800, 0, 0},
      {PRINT_ALTERNATE1, 4800, 6400, 3358, 4800, 721, 800, 3200, 0},
      {PRINT_ALTERNATE2, 4800, 6400, 3728, 5328, 536, 536, 3200, 8},
      {PRINT_DEFAULT, 1000, 1000, 525, 750, 237, 125, 0, 0},
      {PRINT_ALTERNATE1, 1000, 1000, 524, 750, 238, 125, 500, 0},
      {PRINT_ALTERNATE2, 1000, 1000, 1398, 1998, -199, -499, -499 + 333 * 3, 3},
      // The factor is the largest whose page height fits in nine tenths of the sheet's: 2,664 of
      // 2,960 pixels hold four page heights exactly; one pixel less holds only three.
      {PRINT_ALTERNATE2, 2200, 2960, 466 * 4, 666 * 4, 168, 148, 148 + 333 * 4, 4},
      {PRINT_ALTERNATE2, 2200, 2959, 466 * 3, 666 * 3, 401, 480, 480 + 333 * 3, 3},
      {7, 2400, 3200, 1679, 2400, 360, 400, 1600, 0},  // any other stored value prints as Alternate 1
      {PRINT_ALTERNATE2, 30000, 32000, 466 * 20, 666 * 20, (30000 - 466 * 20) / 2, (32000 - 666 * 20) / 2,
       (32000 - 666 * 20) / 2 + 333 * 20, 20},  // the upper limit of the scale
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.nOption << " on " << c.xPage << "x" << c.yPage);
    PrintLayout l = ComputePrintLayout(c.nOption, c.xPage, c.yPage, 660, 460);
    EXPECT_EQ(l.nWidth, c.nWidth);
    EXPECT_EQ(l.nHeight, c.nHeight);
    EXPECT_EQ(l.x, c.x);
    EXPECT_EQ(l.y, c.y);
    EXPECT_EQ(l.nScale, c.nScale);
    if (c.nOption != PRINT_DEFAULT) { EXPECT_EQ(l.yBandB, c.yBandB); }
  }
}

TEST(PrintLayout, TurnPutsTheTopEdgeOnTheLeftAndBlankBecomesWhite) {
  // A 3 x 2 page, bottom row first: top row is 1 2 3, bottom row 4 COLOR_BLANK 6.
  const BYTE page[] = {4, COLOR_BLANK, 6, 1, 2, 3};
  std::vector<BYTE> turned(6, 0xEE);
  RotatePage(page, turned.data(), 3, 2);
  // Read as a bitmap 2 wide and 3 high, bottom row first: the page turned counter-clockwise.
  // Top row (stored last): 3 6; middle: 2 56; bottom (stored first): 1 4. The page's top edge
  // 1 2 3 is now the left edge with its right end at the top.
  const std::vector<BYTE> expected = {1, 4, 2, 56, 3, 6};
  EXPECT_EQ(turned, expected);
}

}  // namespace
