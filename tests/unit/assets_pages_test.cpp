// The six fresh pages: closed areas under 4-neighbour filling, thick outlines, no specks.
#include <gtest/gtest.h>

#include <algorithm>

#include "asset_files.h"
#include "assets_test_dirs.h"

namespace {

const char* const PageNames[6] = {"compgam.tn7", "dollhous.tn7", "farmset.tn7",
                                  "stuffed.tn7", "tricycle.tn7", "buy_me7.tn7"};

// Component number of every pixel whose colour is value (-1 elsewhere), and the sizes.
std::vector<int> Label(const PageFile& page, uint8_t value, bool eight, std::vector<int>& sizes) {
  // A flood fill with its own stack instead of recursion, since one area can hold tens of
  // thousands of pixels. The label array also serves as the visited mark: -1 is a pixel not
  // reached yet or of another colour.
  std::vector<int> label(page.pixels.size(), -1), stack;
  sizes.clear();
  for (int start = 0; start < int(page.pixels.size()); start++) {
    if (label[start] >= 0 || page.pixels[start] != value) continue;
    int id = int(sizes.size());
    sizes.push_back(0);
    stack.assign(1, start);
    // A pixel is labelled when it is pushed, not when it is popped. That way it enters the stack
    // once, and the count in sizes is exact.
    label[start] = id;
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      sizes[id]++;
      int x = p % page.width, y = p / page.width;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          // Skips the pixel itself and, unless eight is set, the four diagonal neighbours.
          if ((!dx && !dy) || (!eight && dx && dy)) continue;
          int nx = x + dx, ny = y + dy;
          // Checked on x and y before the index is formed. On a page 660 wide, x = 660 in row 0
          // would otherwise become index 660, the first pixel of row 1, and join areas across the
          // page edge.
          if (nx < 0 || ny < 0 || nx >= page.width || ny >= page.height) continue;
          int q = ny * page.width + nx;
          if (label[q] < 0 && page.pixels[q] == value) {
            label[q] = id;
            stack.push_back(q);
          }
        }
    }
  }
  return label;
}

PageFile Load(const char* name) {
  PageFile page;
  EXPECT_TRUE(ReadPage(PlayDir() + "/" + name, page)) << name;
  return page;
}

// Points of each page that lie in different areas: a leak in an outline joins two of them.
struct Probe {
  int x, y;
};
// One row per page, in the order of PageNames, since the test uses the same index for both. When a
// drawing changes, its points may have to move: each must lie on a blank pixel, and no two in the
// same area.
const std::vector<std::vector<Probe>> Separate = {
    {{5, 5}, {5, 455}, {300, 120}, {300, 240}, {560, 80}, {600, 140}, {590, 360}, {310, 430}},   // computer
    {{5, 5}, {5, 455}, {320, 380}, {220, 240}, {420, 340}, {574, 200}, {574, 360}, {320, 100}},  // doll's house
    {{5, 5}, {5, 455}, {140, 150}, {60, 250}, {430, 410}, {580, 420}, {320, 335}, {560, 80}},    // farm
    {{5, 5}, {5, 455}, {250, 100}, {250, 300}, {518, 190}, {518, 320}, {90, 70}, {150, 250}},    // stuffed animals
    {{5, 5}, {5, 455}, {430, 210}, {470, 260}, {160, 292}, {80, 76}, {245, 196}, {461, 152}},   // tricycle
    {{5, 5}, {5, 440}, {250, 180}, {140, 262}, {515, 360}, {515, 282}, {300, 340}, {330, 100}},  // toy shop
};

}  // namespace

TEST(AssetPages, AreasAreClosedAndSizedForSmallAndBigHands) {
  for (int i = 0; i < 6; i++) {
    PageFile page = Load(PageNames[i]);
    // Fatal, because the probes below index label by PAGE_WIDTH and rely on a page of full size.
    ASSERT_EQ(page.pixels.size(), size_t(PAGE_WIDTH) * PAGE_HEIGHT);
    std::vector<int> sizes;
    // Blank areas are joined through edges only, so two outline pixels that touch at a corner
    // still keep the areas on either side apart.
    std::vector<int> label = Label(page, PAGE_BLANK, false, sizes);
    int small = int(std::count_if(sizes.begin(), sizes.end(), [](int s) { return s < 2500; }));
    int large = int(std::count_if(sizes.begin(), sizes.end(), [](int s) { return s > 30000; }));
    EXPECT_GE(sizes.size(), 12u) << PageNames[i];
    EXPECT_GE(small, 3) << PageNames[i];
    EXPECT_GE(large, 2) << PageNames[i];
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), 100) << PageNames[i] << ": an area too small to hit";
    const std::vector<Probe>& probes = Separate[i];
    for (size_t a = 0; a < probes.size(); a++) {
      // The label is -1 where the probe hits something other than blank.
      int la = label[probes[a].y * PAGE_WIDTH + probes[a].x];
      EXPECT_GE(la, 0) << PageNames[i] << " probe " << a << " is on an outline";
      // Starting at a + 1 compares each pair once; eight probes make 28 pairs.
      for (size_t b = a + 1; b < probes.size(); b++)
        EXPECT_NE(la, label[probes[b].y * PAGE_WIDTH + probes[b].x])
            << PageNames[i] << ": probes " << a << " and " << b << " share an area";
    }
  }
}

TEST(AssetPages, OutlinesAreAtLeastTwoPixelsAndHaveNoSpecks) {
  for (const char* name : PageNames) {
    PageFile page = Load(name);
    // Points outside the page count as not ink, so the block test below can look past the edge
    // without a check of its own.
    auto ink = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < page.width && y < page.height && page.pixels[y * page.width + x] == PAGE_OUTLINE;
    };
    int thin = 0, inkPixels = 0;
    for (int y = 0; y < page.height; y++)
      for (int x = 0; x < page.width; x++) {
        if (!ink(x, y)) continue;
        inkPixels++;
        // A pixel belongs to four 2x2 blocks, whose top left corners are at most one step left of
        // it and one step above. One block full of ink is enough. On a line one pixel wide no
        // block is full, so its pixels count as thin.
        bool inBlock = false;
        for (int oy = -1; oy <= 0; oy++)
          for (int ox = -1; ox <= 0; ox++)
            inBlock = inBlock || (ink(x + ox, y + oy) && ink(x + ox + 1, y + oy) && ink(x + ox, y + oy + 1) &&
                                  ink(x + ox + 1, y + oy + 1));
        thin += !inBlock;
      }
    EXPECT_EQ(thin, 0) << name << ": outline pixels outside any 2x2 block of ink";
    EXPECT_GT(inkPixels, 5000) << name;
    // Fatal, so that a wrong page stops at its first bad pixel and does not report hundreds of
    // thousands.
    for (uint8_t p : page.pixels) ASSERT_TRUE(p == PAGE_OUTLINE || p == PAGE_BLANK) << name;
    std::vector<int> sizes;
    // Ink is joined through corners too, the opposite of the blank areas, so that a slanting
    // stroke counts as one piece and not as many specks.
    Label(page, PAGE_OUTLINE, true, sizes);
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), 40) << name << ": a speck of ink";
  }
}

TEST(AssetPages, PageFileReaderReadsBackWhatTheWriterStored) {
  // A frame with a cross: bit order, row order and the blank flag survive the round trip.
  std::vector<uint8_t> blank(size_t(PAGE_WIDTH) * PAGE_HEIGHT, 1);
  // In this array 0 is ink. The pattern is lopsided on purpose of the check: with the rows upside
  // down the line would come back at row 259, and with the bits of a byte reversed the corner
  // pixel would move from x = 0 to x = 7.
  for (int x = 0; x < PAGE_WIDTH; x++) blank[200 * PAGE_WIDTH + x] = 0;
  blank[0] = 0;                                     // top-left corner
  blank[(PAGE_HEIGHT - 1) * PAGE_WIDTH + 659] = 0;  // bottom-right corner
  std::string path = testing::TempDir() + "/cross.tn7";
  ASSERT_TRUE(WritePage1(path, blank));
  PageFile page;
  ASSERT_TRUE(ReadPage(path, page));
  // The letters T (0x54) and 7 (0x37), read low byte first.
  EXPECT_EQ(page.magic, 0x3754);
  EXPECT_EQ(page.blankFlag, 1);
  // File header, info header, two palette entries, then 460 rows of 84 bytes: 660 bits need 83
  // bytes, padded to a multiple of four. That makes 38702.
  EXPECT_EQ(page.fileSize, 14u + 40 + 8 + 84 * 460);
  for (size_t i = 0; i < blank.size(); i++)
    ASSERT_EQ(page.pixels[i], blank[i] ? PAGE_BLANK : PAGE_OUTLINE) << "pixel " << i;
}
