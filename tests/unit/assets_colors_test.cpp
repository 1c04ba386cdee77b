// Colour buttons show the colour table's exact colour; palette-page buttons their page's 28.
#include <gtest/gtest.h>

#include "asset_files.h"
#include "assets_test_dirs.h"
#include "pages/ColorTable.h"

namespace {

IndexedImage LoadBitmap(int id, const char* prefix) {
  BitmapInfo info;
  IndexedImage image;
  // A failed read is only recorded here and the image is still returned, so callers assert its
  // size before they look at pixels.
  EXPECT_TRUE(ReadBmp(AssetDir() + "/" + prefix + std::to_string(id) + ".bmp", info, &image)) << id;
  return image;
}

Rgb TableRgb(int n) { return Rgb{ColorTable[n].red, ColorTable[n].green, ColorTable[n].blue}; }

// The two looks are stacked in one image: half 0 is rows 0 to 44, half 1 rows 45 to 89. Column 45
// of the 46 is not counted.
int CountInHalf(const IndexedImage& image, int half, Rgb colour) {
  int count = 0;
  for (int y = 45 * half; y < 45 * half + 45; y++)
    for (int x = 0; x < 45; x++) count += image.At(x, y) == colour;
  return count;
}

}  // namespace

TEST(AssetColors, EachColourButtonShowsItsFillColourExactlyInBothLooks) {
  for (int n = 1; n <= 224; n++) {
    // Colour n is in file 100 + n, so the loop reads color101.bmp to color324.bmp.
    IndexedImage image = LoadBitmap(100 + n, "color");
    ASSERT_EQ(image.width, 46);
    ASSERT_EQ(image.height, 90);
    Rgb want = TableRgb(n);
    // the middle of the blob, and a blob's worth of pixels, in each half
    EXPECT_EQ(image.At(22, 22), want) << "colour " << n;
    // The same spot as above, 45 rows further down.
    EXPECT_EQ(image.At(22, 67), want) << "colour " << n;
    EXPECT_GE(CountInHalf(image, 0, want), 300) << "colour " << n;
    EXPECT_GE(CountInHalf(image, 1, want), 300) << "colour " << n;
  }
}

TEST(AssetColors, HighlightedHalfDiffersFromTheNormalHalfAtItsRing) {
  for (int id : {101, 129, 156, 184, 224 + 100}) {
    IndexedImage image = LoadBitmap(id, "color");
    int differing = 0;
    // Pairs each pixel of the upper half with the one 45 rows below it; more than 250 of the 2025
    // pairs must differ.
    for (int y = 0; y < 45; y++)
      for (int x = 0; x < 45; x++) differing += !(image.At(x, y) == image.At(x, y + 45));
    EXPECT_GT(differing, 250) << id;
  }
}

TEST(AssetColors, PaletteButtonsShowTheirPagesColours) {
  for (int page = 0; page < 8; page++) {
    // Pages 0 to 7 are in palette91.bmp to palette98.bmp.
    IndexedImage image = LoadBitmap(91 + page, "palette");
    ASSERT_EQ(image.width, 46);
    ASSERT_EQ(image.height, 90);
    for (int k = 1; k <= 28; k++) {
      // Page 0 shows colours 1 to 28 and page 7 shows 197 to 224, so the eight pages together
      // cover the colours of the buttons tested above.
      Rgb want = TableRgb(28 * page + k);
      EXPECT_GE(CountInHalf(image, 0, want), 12) << "page " << page << " colour " << k;
      EXPECT_GE(CountInHalf(image, 1, want), 12) << "page " << page << " colour " << k;
    }
  }
}
