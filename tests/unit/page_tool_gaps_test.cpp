// The import's gap closing: a line's end is joined to the ink close by only where that closes an
// area of 30 pixels or more, wherever the areas reach (round the page's edge, round a ring).
#include "ink_gaps.h"

#include <gtest/gtest.h>

#include <vector>

#include "asset_files.h"

namespace {

const int W = PAGE_WIDTH, H = PAGE_HEIGHT;

struct Line {
  int x0, y0, x1, y1;  // a filled rectangle, both corners in
};

struct Case {
  const char* what;
  std::vector<Line> lines;
  int probeX, probeY;  // a pixel of the gap
  bool joined;
};

// A box 100..200 x 100..180, its top side in two parts when gap is set.
std::vector<Line> Box(bool gap) {
  std::vector<Line> box = {{100, 180, 200, 180}, {100, 100, 100, 180}, {200, 100, 200, 180}};
  if (gap) {
    box.push_back({100, 100, 149, 100});
    box.push_back({156, 100, 200, 100});
  } else {
    box.push_back({100, 100, 200, 100});
  }
  return box;
}

std::vector<Line> With(std::vector<Line> lines, const std::vector<Line>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

TEST(PageToolGapsTest, AnEndIsJoinedOnlyWhereThatClosesAnArea) {
  const Case cases[] = {
      {"a gap in a box's side", Box(true), 152, 100, true},
      {"a ray that ends beside a closed box", With(Box(false), {{20, 140, 95, 140}}), 97, 140, false},
      // in the page's corner, a short line from its left edge that nearly reaches one down from
      // its top: the pocket a join cuts off there has 26 pixels 3 rows down, 81 pixels 8 rows down
      {"a pocket of fewer than 30 pixels", {{11, 0, 11, H - 1}, {0, 3, 5, 3}}, 8, 3, false},
      {"a pocket of 30 pixels or more", {{11, 0, 11, H - 1}, {0, 8, 5, 8}}, 8, 8, true},
      // a line from the page's left edge that nearly reaches one from its top to its bottom
      {"a gap that parts an area bounded by the page's edge", {{300, 0, 300, H - 1}, {0, 200, 294, 200}}, 297, 200,
       true},
      // two lines down from just under the top edge: a join there reaches the edge, closes nothing
      {"a join along the page's edge", {{100, 1, 100, 200}, {106, 1, 106, 200}}, 103, 1, false},
      // a line out from a box inside a box: cut once, the ring-shaped area between stays one
      {"a gap across a ring-shaped area", With(Box(false), {{60, 60, 240, 60}, {60, 220, 240, 220}, {60, 60, 60, 220},
                                                             {240, 60, 240, 220}, {201, 140, 234, 140}}),
       237, 140, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> ink(W * H, 0);
    for (const Line& l : c.lines)
      for (int y = l.y0; y <= l.y1; y++)
        for (int x = l.x0; x <= l.x1; x++) ink[y * W + x] = 1;
    const std::vector<uint8_t> drawn = ink;
    CloseGaps(ink);
    EXPECT_EQ(ink[c.probeY * W + c.probeX] == 1, c.joined) << c.what;
    if (!c.joined) {
      EXPECT_EQ(ink, drawn) << c.what;
    }
  }
}

}  // namespace
