// The page palette, pixel addressing and drawing without a page buffer.
#include <gtest/gtest.h>

#include <windows.h>

#include "pages/ColorTable.h"
#include "pages/PageStore.h"

namespace {

TEST(PageStoreTest, PaletteHoldsTheColourTableThenBlackThenWhite) {
  bmiDib.bmiColors[7].rgbReserved = 0x5A;
  ASSERT_EQ(BuildPalette(), 1);
  for (int i = 0; i < 256; i++) {
    SCOPED_TRACE(i);
    // Starts as black, which is what entries 226 to 254 keep, as neither condition below applies
    // to them.
    ColorEntry expected = {0, 0, 0, 0};
    if (i < 226) expected = ColorTable[i];
    if (i == 255) expected = {255, 255, 255, 0};
    EXPECT_EQ(PalTable[i].red, expected.red);
    EXPECT_EQ(PalTable[i].green, expected.green);
    EXPECT_EQ(PalTable[i].blue, expected.blue);
    EXPECT_EQ(bmiDib.bmiColors[i].rgbRed, expected.red);
    EXPECT_EQ(bmiDib.bmiColors[i].rgbGreen, expected.green);
    EXPECT_EQ(bmiDib.bmiColors[i].rgbBlue, expected.blue);
  }
  EXPECT_EQ(PalTable[COLOR_BLANK].red, 239);  // blank is light grey
  EXPECT_EQ(bmiDib.bmiColors[7].rgbReserved, 0x5A);  // the fourth byte is left alone
}

TEST(PageStoreTest, PixelsAreAddressedFromTheBottomRow) {
  // PixelOffset depends on these sizes, so the test sets them itself. The offset is (height - 1 -
  // y) * width + x: for (10, 1) that is 458 * 660 + 10. A width of 660 is a multiple of 4, so rows
  // need no padding.
  bmiDib.bmiHeader.biWidth = 660;
  bmiDib.bmiHeader.biHeight = 460;
  struct Case {
    int x, y;
    DWORD offset;
  };
  const Case cases[] = {
      {0, 0, 660 * 459},
      {659, 0, 660 * 459 + 659},
      {0, 459, 0},
      {659, 459, 659},
      {10, 1, 660 * 458 + 10},
  };
  for (const Case& c : cases) EXPECT_EQ(PixelOffset(c.x, c.y), c.offset) << c.x << "," << c.y;
}

TEST(PageStoreTest, BlitPageWithoutPageBufferDrawsNothing) {
  // Holds only while no earlier test in the same process has left its buffers allocated.
  ASSERT_EQ(lpDib, nullptr);
  EXPECT_EQ(BlitPage(NULL), 0);
}

TEST(PageStoreTest, BuffersAreZeroFilledAndFreedOnce) {
  ASSERT_EQ(AllocPageBuffers(), 1);
  ASSERT_NE(lpDib, nullptr);
  ASSERT_NE(lpDibClear, nullptr);
  ASSERT_NE(lpDibPrint, nullptr);
  // The bytes are joined with OR, so the result is 0 only if each of them is 0. Reading the last
  // byte of each buffer also touches its full length.
  EXPECT_EQ(lpDib[0] | lpDib[PAGE_PIXELS - 1] | lpDibClear[PAGE_PIXELS - 1] | lpDibPrint[PRINT_PIXELS - 1], 0);
  FreePageBuffers();
  EXPECT_EQ(lpDib, nullptr);
  EXPECT_EQ(lpDibClear, nullptr);
  EXPECT_EQ(lpDibPrint, nullptr);
  FreePageBuffers();  // a second release finds nothing to free
}

}  // namespace
