// The areas the keyboard and the switch reach, found from a page's pixels, and the focus's moves
// and scan steps over them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "coloring/AccessFocus.h"
#include "pages/ColorTable.h"

namespace {

// A page drawn as text, top row first: '#' outline, anything else an area's pixel.
struct Page {
  LONG nWidth, nHeight;
  std::vector<BYTE> bits;  // bottom row first
  explicit Page(const std::vector<std::string>& rows) : nWidth(rows[0].size()), nHeight(rows.size()) {
    bits.resize(nWidth * nHeight);
    for (LONG y = 0; y < nHeight; y++)
      for (LONG x = 0; x < nWidth; x++) bits[nWidth * (nHeight - 1 - y) + x] = rows[y][x] == '#' ? 0 : COLOR_BLANK;
  }
  std::vector<AccessArea> Areas() const { return FindAreas(bits.data(), nWidth, nHeight); }
};

TEST(AccessAreasTest, RegionsAFillWouldColour) {
  // A: a 5 x 3 box; B: beside it, touching A's outline only at a corner; C: one pixel; D: the rest.
  Page page({
      "###########",
      "#.....#####",
      "#.....#...#",
      "#.....#...#",
      "#######...#",
      "#.#########",
      "###.......#",
      "###########",
  });
  std::vector<AccessArea> areas = page.Areas();
  struct Expect {
    RECT rc;
    DWORD nPixels;
  } const kAreas[] = {
      {{1, 1, 6, 4}, 15},  // A
      {{7, 2, 10, 5}, 9},  // B
      {{1, 5, 2, 6}, 1},   // C, a single pixel
      {{3, 6, 10, 7}, 7},  // D
  };
  ASSERT_EQ(areas.size(), 4u);
  for (size_t i = 0; i < areas.size(); i++) {
    const AccessArea& a = areas[i];
    EXPECT_EQ(a.rcBounds.left, kAreas[i].rc.left) << i;
    EXPECT_EQ(a.rcBounds.top, kAreas[i].rc.top) << i;
    EXPECT_EQ(a.rcBounds.right, kAreas[i].rc.right) << i;
    EXPECT_EQ(a.rcBounds.bottom, kAreas[i].rc.bottom) << i;
    EXPECT_EQ(a.nPixels, kAreas[i].nPixels) << i;
  }
  // The fill point lies deepest inside: the middle of A and of B.
  EXPECT_EQ(areas[0].ptFill.x, 3);
  EXPECT_EQ(areas[0].ptFill.y, 2);
  EXPECT_EQ(areas[1].ptFill.x, 8);
  EXPECT_EQ(areas[1].ptFill.y, 3);
  EXPECT_EQ(areas[2].ptFill.x, 1);
  EXPECT_EQ(areas[2].ptFill.y, 5);
}

TEST(AccessAreasTest, PagesWithoutOutlineOrWithoutAreas) {
  EXPECT_EQ(Page({"....", "...."}).Areas().size(), 1u);
  EXPECT_EQ(Page({"....", "...."}).Areas()[0].nPixels, 8u);
  EXPECT_TRUE(Page({"###", "###"}).Areas().empty());
  // Coloured pixels are area pixels like blank ones: only the outline parts areas.
  Page coloured({"..#..", "..#.."});
  coloured.bits[0] = 7;
  EXPECT_EQ(coloured.Areas().size(), 2u);
}

TEST(AccessAreasTest, RowsOfNearEqualCountsTopToBottom) {
  for (int n : {1, 2, 3, 5, 10, 33, 58, 100}) {
    std::vector<POINT> points;
    for (int i = 0; i < n; i++) points.push_back({(i * 37) % 101, (i * 53) % 97});
    std::vector<std::vector<int>> rows = SplitIntoRows(points);
    std::multiset<int> seen;
    size_t nLongest = 0;
    for (size_t r = 0; r < rows.size(); r++) {
      nLongest = std::max(nLongest, rows[r].size());
      for (size_t i = 0; i < rows[r].size(); i++) {
        seen.insert(rows[r][i]);
        if (i) { EXPECT_LE(points[rows[r][i - 1]].x, points[rows[r][i]].x) << n << " row " << r; }
        if (r) { EXPECT_GE(points[rows[r][i]].y, points[rows[r - 1][0]].y) << n << " row " << r; }
      }
    }
    EXPECT_EQ(seen.size(), (size_t)n) << n;
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), (size_t)n) << n;
    // Any point within rows + longest - 2 steps: about 2 sqrt(n).
    int nSide = 1;
    while (nSide * nSide < n) nSide++;
    EXPECT_LE(rows.size(), (size_t)nSide) << n;
    EXPECT_LE(nLongest, (size_t)nSide) << n;
  }
}

TEST(AccessAreasTest, NearestInEachDirection) {
  //   0 (0,0)          1 (10,0)
  //        4 (5,4)
  //   2 (0,10)         3 (10,10)      5 (30,12)
  std::vector<POINT> points = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 4}, {30, 12}};
  struct Case {
    int nFrom;
    AccessDirection dir;
    int nTo;
  } const kCases[] = {
      {0, DIR_RIGHT, 1}, {0, DIR_DOWN, 2},  {0, DIR_LEFT, 0}, {0, DIR_UP, 0},    // straight on; nothing beyond
      {4, DIR_RIGHT, 1}, {4, DIR_LEFT, 0},  {4, DIR_DOWN, 2},                    // within 45 degrees; a tie
      {3, DIR_RIGHT, 5}, {5, DIR_LEFT, 3},  {2, DIR_RIGHT, 3}, {3, DIR_UP, 1},
      {5, DIR_UP, 3},                                                            // none within 45: the side counts
      {4, DIR_UP, 0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(NearestInDirection(points, c.nFrom, c.dir), c.nTo) << c.nFrom << " dir " << c.dir;
}

// A layout of four areas in a square and small button groups.
FocusLayout SmallLayout(std::vector<AccessArea> areas) {
  auto button = [](int id, int x, int y) { return FocusButton{id, {x, y, x + 10, y + 10}}; };
  return BuildFocusLayout(areas, 100, 100, {{button(11, 0, 0), button(12, 0, 20)}, {button(13, 20, 40)}},
                          {{button(21, 50, 0), button(22, 70, 0), button(23, 90, 0)}});
}

std::vector<AccessArea> SquareOfAreas() {
  Page page({
      "..#..",
      "#####",
      "..#..",
  });
  return page.Areas();
}

TEST(AccessFocusTest, TabAndArrowsOnAMadePage) {
  FocusLayout layout = SmallLayout(SquareOfAreas());
  ASSERT_EQ(layout.groups[GROUP_AREAS].items.size(), 4u);
  KeyFocus keys;
  keys.Reset(layout);
  EXPECT_EQ(keys.Group(), GROUP_AREAS);
  EXPECT_EQ(keys.Item(), 0);
  struct Case {
    const char* key;  // "tab", "back", or an arrow
    AccessGroup group;
    int nItem;
  } const kSteps[] = {
      {"right", GROUP_AREAS, 1}, {"down", GROUP_AREAS, 3}, {"left", GROUP_AREAS, 2}, {"left", GROUP_AREAS, 2},
      {"up", GROUP_AREAS, 0},    {"tab", GROUP_COLORS, 0}, {"down", GROUP_COLORS, 1}, {"right", GROUP_COLORS, 2},
      {"tab", GROUP_TOOLS, 0},   {"right", GROUP_TOOLS, 1}, {"tab", GROUP_AREAS, 0},  {"back", GROUP_TOOLS, 1},
      {"back", GROUP_COLORS, 2}, {"back", GROUP_AREAS, 0},
  };
  for (const Case& c : kSteps) {
    std::string key = c.key;
    if (key == "tab" || key == "back")
      keys.Tab(layout, key == "back");
    else
      keys.Move(layout, key == "left" ? DIR_LEFT : key == "right" ? DIR_RIGHT : key == "up" ? DIR_UP : DIR_DOWN);
    EXPECT_EQ(keys.Group(), c.group) << c.key;
    EXPECT_EQ(keys.Item(), c.nItem) << c.key;
  }
}

TEST(AccessFocusTest, APageWithoutAreasIsLeftOut) {
  FocusLayout layout = SmallLayout({});
  KeyFocus keys;
  keys.Reset(layout);
  EXPECT_EQ(keys.Group(), GROUP_COLORS);
  keys.Tab(layout, FALSE);
  keys.Tab(layout, FALSE);
  EXPECT_EQ(keys.Group(), GROUP_COLORS);
  ScanCursor scan;
  scan.Restart(layout);
  EXPECT_EQ(scan.Group(), GROUP_COLORS);
  scan.Step(layout);
  scan.Step(layout);
  EXPECT_EQ(scan.Group(), GROUP_COLORS);
}

// What the scan covers, as text: the level, the group and the items.
std::string Describe(const ScanCursor& scan, const FocusLayout& layout) {
  std::string s = std::to_string(scan.GetLevel()) + ":" + std::to_string(scan.Group()) + ":";
  for (int i : scan.Covered(layout)) s += std::to_string(i);
  return s;
}

TEST(AccessFocusTest, ScanStepsAndChoices) {
  FocusLayout layout = SmallLayout(SquareOfAreas());  // areas in rows {0, 1} and {2, 3}
  ScanCursor scan;
  scan.Restart(layout);
  AccessGroup group = NUM_ACCESS_GROUPS;
  int nItem = -1;
  // 's' a step of the timer, 'p' a press; what is covered after each, "!" for a choice.
  struct Case {
    char action;
    const char* covered;
  } const kSteps[] = {
      {'s', "0:1:012"},            // the colours group
      {'s', "0:2:012"},            // the tools
      {'s', "0:0:0123"},           // round to the areas
      {'p', "1:0:01"},             // their first row
      {'s', "1:0:23"},             // the second
      {'s', "0:0:0123"},           // past the end: back to the top
      {'p', "1:0:01"}, {'s', "1:0:23"}, {'p', "2:0:2"}, {'s', "2:0:3"},
      {'p', "!0:0:0123"},          // area 3 chosen, the scan at the top again
      {'s', "0:1:012"}, {'p', "1:1:01"}, {'s', "1:1:2"}, {'p', "2:1:2"},
      {'s', "0:0:0123"},           // past the end of a row of one
      {'s', "0:1:012"}, {'s', "0:2:012"},
      {'p', "2:2:0"},              // one row only: straight to its items
      {'s', "2:2:1"}, {'p', "!0:0:0123"},
  };
  std::vector<std::pair<AccessGroup, int>> chosen;
  for (const Case& c : kSteps) {
    std::string got;
    if (c.action == 's') {
      scan.Step(layout);
    } else if (scan.Press(layout, &group, &nItem)) {
      chosen.push_back({group, nItem});
      got = "!";
    }
    got += Describe(scan, layout);
    EXPECT_EQ(got, c.covered) << "after " << c.action;
  }
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0], std::make_pair(GROUP_AREAS, 3));
  EXPECT_EQ(chosen[1], std::make_pair(GROUP_TOOLS, 1));
}

}  // namespace
