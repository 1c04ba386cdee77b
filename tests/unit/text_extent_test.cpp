// Fonts and text: sizes as Windows gives them for Liberation Sans (the values Wine reports for
// the same calls), line breaking and drawing into a memory DC.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Checks fonts, text extents, line breaking and text drawing through the GDI calls. Each test
// works on a MemoryDc, which pairs a memory DC with a bitmap whitened at the start, so that what a
// test draws can be read back with GetPixel or as bounds from Ink. The destructor selects the old
// bitmap back first, since a bitmap still selected into a DC cannot be deleted. A font that a test
// creates stays the test's own to take out and delete.
struct MemoryDc {
  HDC hdc;
  HBITMAP bitmap;
  HGDIOBJ old;
  MemoryDc(int w, int h) {
    hdc = CreateCompatibleDC(NULL);
    bitmap = CreateCompatibleBitmap(hdc, w, h);
    old = SelectObject(hdc, bitmap);
    PatBlt(hdc, 0, 0, w, h, WHITENESS);
  }
  ~MemoryDc() {
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
  }
  // Bounds of the pixels that are not white.
  RECT Ink(int w, int h) {
    // Starts inside out, so that the first inked pixel sets all four sides; with no ink at all,
    // right and bottom stay -1. The bounds are inclusive: right and bottom name the last inked
    // column and row, not one past them as a RECT usually does.
    RECT r = {w, h, -1, -1};
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        if (GetPixel(hdc, x, y) != RGB(255, 255, 255)) {
          if (x < r.left) r.left = x;
          if (y < r.top) r.top = y;
          if (x > r.right) r.right = x;
          if (y > r.bottom) r.bottom = y;
        }
    return r;
  }
};

TEST(TextExtent, MatchesWindowsSizesForArialHeights) {
  struct Case {
    // Negative asks for the character height without the internal leading, positive for the whole
    // cell: -16 gives a cy of 17 below, 16 gives 16.
    int height;
    int weight;
    const char* face;
    const char* text;
    LONG cx, cy;
  };
  const Case cases[] = {
      {-11, FW_DONTCARE, "arial", "Tintamo 7: Toys", 79, 12},
      {-13, FW_DONTCARE, "arial", "Tintamo 7: Toys", 95, 15},
      {-13, FW_BOLD, "arial", "Tintamo 7: Toys", 100, 15},
      {-13, FW_DONTCARE, "arial bold", "Tintamo 7: Toys", 100, 15},
      {-16, FW_DONTCARE, "arial", "Tintamo 7: Toys", 114, 17},
      {-48, FW_DONTCARE, "arial", "Tintamo 7: Toys", 344, 53},
      {-13, FW_DONTCARE, "arial", "W", 12, 15},
      {16, FW_DONTCARE, "arial", "Tintamo 7: Toys", 103, 16},  // positive: the cell height
      {-24, FW_DONTCARE, "arial", "", 0, 0},  // no text, no height
  };
  MemoryDc dc(8, 8);
  for (const Case& c : cases) {
    HFONT font = CreateFontA(c.height, 0, 0, 0, c.weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, c.face);
    ASSERT_NE(font, (HFONT)NULL);
    HGDIOBJ old = SelectObject(dc.hdc, font);
    // Values no measurement gives, so that the empty text passes only if the call really writes 0,
    // 0.
    SIZE size = {-1, -1};
    ASSERT_TRUE(GetTextExtentPoint32A(dc.hdc, c.text, (int)strlen(c.text), &size));
    EXPECT_EQ(size.cx, c.cx) << c.face << " " << c.height << " " << c.text;
    EXPECT_EQ(size.cy, c.cy) << c.face << " " << c.height << " " << c.text;
    SelectObject(dc.hdc, old);
    EXPECT_TRUE(DeleteObject(font));
  }
}

TEST(TextExtent, SystemFontGivesTheDialogBaseUnits) {
  MemoryDc dc(8, 8);
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(dc.hdc, &tm));  // a new DC holds the system font
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAscent, 13);
  EXPECT_EQ(tm.tmAveCharWidth, 7);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  SIZE wide;  // "W" is the widest letter; no character is wider than the widest advance
  ASSERT_TRUE(GetTextExtentPoint32A(dc.hdc, "W", 1, &wide));
  EXPECT_GE(tm.tmMaxCharWidth, wide.cx);
  EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  LONG units = GetDialogBaseUnits();
  EXPECT_EQ(LOWORD(units), tm.tmAveCharWidth);
  EXPECT_EQ(HIWORD(units), tm.tmHeight);
}

TEST(TextDraw, TextOutDrawsInsideItsCellInTheTextColour) {
  MemoryDc dc(200, 40);
  HFONT font = CreateFontA(-24, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "arial");
  SelectObject(dc.hdc, font);
  SetBkMode(dc.hdc, TRANSPARENT);
  SetTextColor(dc.hdc, RGB(255, 0, 0));
  SIZE size;
  GetTextExtentPoint32A(dc.hdc, "Hi", 2, &size);
  ASSERT_TRUE(TextOutA(dc.hdc, 10, 5, "Hi", 2));
  RECT ink = dc.Ink(200, 40);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + size.cx);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + size.cy);
  EXPECT_GT(ink.bottom - ink.top, 12);  // "H" is about 17 pixels tall at this size
  // The stem of the H, fully covered, has the text colour exactly.
  bool red = false;
  // Smoothed edges may hold blends of red and white, so the whole middle row is searched and one
  // exact pixel is enough.
  for (int x = ink.left; x <= ink.right; x++)
    if (GetPixel(dc.hdc, x, (ink.top + ink.bottom) / 2) == RGB(255, 0, 0)) red = true;
  EXPECT_TRUE(red);
  // SelectObject hands back the font it replaces, so this takes the font out of the DC and deletes
  // it in one go.
  DeleteObject(SelectObject(dc.hdc, GetStockObject(SYSTEM_FONT)));
}

TEST(TextDraw, OpaqueModeFillsTheCellWithTheBackgroundColour) {
  MemoryDc dc(100, 30);
  SetBkMode(dc.hdc, OPAQUE);
  SetBkColor(dc.hdc, RGB(0, 0, 255));
  SIZE size;
  GetTextExtentPoint32A(dc.hdc, "ab", 2, &size);
  TextOutA(dc.hdc, 3, 4, "ab", 2);
  // The four points are the first and last pixel of the cell, then the first pixel beyond its
  // right and its lower edge.
  EXPECT_EQ(GetPixel(dc.hdc, 3, 4), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc.hdc, 3 + size.cx - 1, 4 + size.cy - 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc.hdc, 3 + size.cx, 4), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc.hdc, 3, 4 + size.cy), RGB(255, 255, 255));
}

TEST(DrawText, CentresAndBreaksLines) {
  MemoryDc dc(8, 8);
  SIZE word;  // the widest word
  GetTextExtentPoint32A(dc.hdc, "three", 5, &word);
  struct Case {
    const char* text;
    int width;
    UINT format;
    // A right of 0 means that the exact width is not compared, only that it stays within the given
    // width.
    LONG right, bottom;  // DT_CALCRECT result from a rectangle at (0, 0)
    int height;
  };
  SIZE all;
  GetTextExtentPoint32A(dc.hdc, "one two three", 13, &all);
  SIZE amp;
  GetTextExtentPoint32A(dc.hdc, "A&B", 3, &amp);
  SIZE ab;
  GetTextExtentPoint32A(dc.hdc, "AB", 2, &ab);
  const Case cases[] = {
      {"one two three", 1000, DT_WORDBREAK, all.cx, 16, 16},
      {"one two three", word.cx + 2, DT_WORDBREAK, 0, 48, 48},  // one word a line
      {"one\ntwo", 1000, 0, 0, 32, 32},
      {"one\ntwo", 1000, DT_SINGLELINE, 0, 16, 16},            // the line feed is drawn, not obeyed
      {"A&&B", 1000, DT_SINGLELINE, amp.cx, 16, 16},
      {"A&B", 1000, DT_SINGLELINE, ab.cx, 16, 16},
      {"A&B", 1000, DT_SINGLELINE | DT_NOPREFIX, amp.cx, 16, 16},
  };
  for (const Case& c : cases) {
    // The rectangle starts without height: DT_CALCRECT draws nothing and writes back the right and
    // bottom that the text needs.
    RECT r = {0, 0, c.width, 0};
    int height = DrawTextA(dc.hdc, c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(height, c.height) << c.text;
    EXPECT_EQ(r.bottom, c.bottom) << c.text;
    if (c.right) EXPECT_EQ(r.right, c.right) << c.text;
    else EXPECT_LE(r.right, c.width) << c.text;
  }
}

TEST(DrawText, CentreAndVerticalCentrePlaceTheInk) {
  MemoryDc dc(200, 60);
  SetBkMode(dc.hdc, TRANSPARENT);
  RECT box = {0, 0, 200, 60};
  SIZE size;
  GetTextExtentPoint32A(dc.hdc, "Toys", 4, &size);
  int y = DrawTextA(dc.hdc, "Toys", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // With DT_VCENTER the result is the distance from the top of the box to the bottom of the text:
  // 22 + 16 = 38.
  EXPECT_EQ(y, (60 - 16) / 2 + 16);
  RECT ink = dc.Ink(200, 60);
  int left = (200 - size.cx) / 2;
  EXPECT_GE(ink.left, left);
  EXPECT_LE(ink.right, left + size.cx);
  EXPECT_GE(ink.top, (60 - 16) / 2);
  EXPECT_LE(ink.bottom, (60 - 16) / 2 + 16);
}

TEST(DrawText, ClipsToItsRectangle) {
  MemoryDc dc(100, 30);
  SetBkMode(dc.hdc, TRANSPARENT);
  RECT box = {0, 0, 12, 30};
  DrawTextA(dc.hdc, "WWWWWW", -1, &box, DT_SINGLELINE);
  RECT ink = dc.Ink(100, 30);
  EXPECT_LT(ink.right, 12);
  EXPECT_GE(ink.right, 0);  // something was drawn
}

}  // namespace
