// The fill's spread over small pages: which pixels take the colour, and when frames are due.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "coloring/Spread.h"
#include "pages/ColorTable.h"

namespace {

// A page drawn as text, top row first: '#' outline, '.' blank, 'a'.. fill colours 1...
struct Page {
  LONG nWidth = 0;
  LONG nHeight = 0;
  std::vector<BYTE> bits;  // bottom row first, as in the page image

  explicit Page(const std::vector<std::string>& rows) : nWidth(rows[0].size()), nHeight(rows.size()) {
    bits.resize(nWidth * nHeight);
    for (LONG y = 0; y < nHeight; y++)
      for (LONG x = 0; x < nWidth; x++) At(x, y) = Code(rows[y][x]);
  }
  Page(LONG w, LONG h, BYTE color) : nWidth(w), nHeight(h), bits(w * h, color) {}

  BYTE& At(LONG x, LONG y) { return bits[nWidth * (nHeight - 1 - y) + x]; }
  static BYTE Code(char c) { return c == '#' ? 0 : c == '.' ? COLOR_BLANK : (BYTE)(c - 'a' + 1); }
  std::vector<std::string> Text() {
    std::vector<std::string> rows;
    for (LONG y = 0; y < nHeight; y++) {
      std::string row;
      for (LONG x = 0; x < nWidth; x++) {
        BYTE b = At(x, y);
        row += b == 0 ? '#' : b == COLOR_BLANK ? '.' : (char)('a' + b - 1);
      }
      rows.push_back(row);
    }
    return rows;
  }
};

int nSteps;
int nFrames;
BOOL CountStep(BOOL bFrameDue) {
  nSteps++;
  if (bFrameDue) nFrames++;
  return TRUE;
}

void Fill(Page& page, LONG x, LONG y, char color) {
  nSteps = nFrames = 0;
  SpreadFill(page.bits.data(), page.nWidth, page.nHeight, x, y, Page::Code(color), CountStep);
}

TEST(SpreadFill, RecoloursTheAreaUpToOutlinesAndPixelsOfTheFillColour) {
  Page page({
      "..#.....",
      ".b#.cc..",
      "###.c#d.",
      "..#.c.#.",
      "..#..#..",
  });
  Fill(page, 3, 0, 'c');
  std::vector<std::string> expected = {
      "..#ccccc",
      ".b#ccccc",
      "###cc#cc",
      "..#cc.#c",
      "..#cc#cc",
  };
  EXPECT_EQ(page.Text(), expected);
}

TEST(SpreadFill, OutlinesTouchingOnlyAtCornersKeepAreasApart) {
  Page page({
      "...#...",
      "..#.#..",
      ".#...#.",
      "#.....#",
      ".#...#.",
      "..#.#..",
      "...#...",
  });
  Fill(page, 3, 3, 'e');
  std::vector<std::string> expected = {
      "...#...",
      "..#e#..",
      ".#eee#.",
      "#eeeee#",
      ".#eee#.",
      "..#e#..",
      "...#...",
  };
  EXPECT_EQ(page.Text(), expected);
}

TEST(SpreadFill, TheClickedPixelIsTakenTwiceAndColouredLikeTheRest) {
  // An area of one pixel has no neighbour to colour it from; it takes the colour all the same.
  Page single({"#.#", "###"});
  Fill(single, 1, 0, 'a');
  EXPECT_EQ(single.Text(), (std::vector<std::string>{"#a#", "###"}));
  EXPECT_EQ(nSteps, 1);

  Page pair({"..#"});
  Fill(pair, 0, 0, 'a');
  EXPECT_EQ(pair.Text(), std::vector<std::string>{"aa#"});
  EXPECT_EQ(nSteps, 3);
}

TEST(SpreadFill, FramesComeAfterEvery2501PixelsTaken) {
  struct Case {
    LONG nWidth, nHeight;
    int nFrames;
  } cases[] = {
      {49, 51, 0},     // 2,499 pixels: 2,500 taken, the last frame alone shows it
      {50, 50, 1},     // 2,500 pixels: 2,501 taken
      {660, 460, 121}, // a page without outline: 303,601 taken
  };
  for (const Case& c : cases) {
    Page page(c.nWidth, c.nHeight, COLOR_BLANK);
    Fill(page, c.nWidth / 2, c.nHeight / 2, 'b');
    EXPECT_EQ(nSteps, c.nWidth * c.nHeight + 1) << c.nWidth << "x" << c.nHeight;
    EXPECT_EQ(nFrames, c.nFrames) << c.nWidth << "x" << c.nHeight;
    EXPECT_EQ(std::count(page.bits.begin(), page.bits.end(), 2), c.nWidth * c.nHeight);
  }
}

// Breadth-first: when the first frame is due, exactly the pixels nearest the click are coloured.
TEST(SpreadFill, GrowsAsADiamondAroundTheClick) {
  static Page page(660, 460, COLOR_BLANK);
  static int nColouredAtFirstFrame;
  nColouredAtFirstFrame = -1;
  SpreadFill(page.bits.data(), page.nWidth, page.nHeight, 330, 230, 7, [](BOOL bFrameDue) -> BOOL {
    if (bFrameDue && nColouredAtFirstFrame < 0) {
      nColouredAtFirstFrame = 0;
      for (LONG y = 0; y < page.nHeight; y++)
        for (LONG x = 0; x < page.nWidth; x++) {
          LONG d = labs(x - 330) + labs(y - 230);
          if (page.At(x, y) == 7) {
            nColouredAtFirstFrame++;
            if (d > 36) return FALSE;  // too far out for 2,501 pixels
          } else if (d <= 35) {
            return FALSE;  // a hole inside the diamond
          }
        }
    }
    return TRUE;
  });
  // A diamond of radius r holds 2r(r+1)+1 pixels. 2,501 taken (the centre twice) reach into ring 35,
  // whose pixels colour ring 36: all of radius 35 is coloured and part of ring 36.
  EXPECT_GT(nColouredAtFirstFrame, 2 * 35 * 36 + 1);
  EXPECT_LT(nColouredAtFirstFrame, 2 * 36 * 37 + 1);
  EXPECT_EQ(std::count(page.bits.begin(), page.bits.end(), 7), 660 * 460);
}

TEST(SpreadFill, StopsWhenTheStepSaysSo) {
  Page page(10, 10, COLOR_BLANK);
  SpreadFill(page.bits.data(), 10, 10, 0, 0, 3, [](BOOL) -> BOOL { return FALSE; });
  // One pixel taken: the clicked pixel's two neighbours are coloured, nothing more.
  EXPECT_EQ(std::count(page.bits.begin(), page.bits.end(), 3), 2);
}

}  // namespace
