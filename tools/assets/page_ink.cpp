/*
 * Finds connected regions in a page-sized mask and widens thin ink. Both functions index pixels as
 * y * W + x, so a mask must hold W * H entries.
 */
#include "page_ink.h"

namespace {
const int W = PAGE_WIDTH, H = PAGE_HEIGHT;
}

void Components(const std::vector<uint8_t>& ink, uint8_t value, bool eight,
                const std::function<void(const std::vector<int>&)>& visit) {
  std::vector<uint8_t> seen(ink.size(), 0);
  std::vector<int> stack, members;
  auto Reach = [&](int q) {
    if (!seen[q] && ink[q] == value) {
      // Marked on push, not on pop, so that no pixel enters the stack twice.
      seen[q] = 1;
      stack.push_back(q);
    }
  };
  for (int start = 0; start < W * H; start++) {
    if (seen[start] || ink[start] != value) continue;
    members.clear();
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      members.push_back(p);
      const int x = p % W, y = p / W;
      // Without these guards p - 1 at x = 0 would be the last pixel of the row above.
      const bool left = x > 0, right = x < W - 1, up = y > 0, down = y < H - 1;
      // the neighbours row by row, left to right
      if (eight && up && left) Reach(p - W - 1);
      if (up) Reach(p - W);
      if (eight && up && right) Reach(p - W + 1);
      if (left) Reach(p - 1);
      if (right) Reach(p + 1);
      if (eight && down && left) Reach(p + W - 1);
      if (down) Reach(p + W);
      if (eight && down && right) Reach(p + W + 1);
    }
    // The visitor may flip these pixels in the same mask, as gen_pages does: they are marked seen,
    // so the scan does not take them up again.
    visit(members);
  }
}

void Thicken(std::vector<uint8_t>& ink) {
  // Tests read ink and writes go to the copy, so added pixels do not spread further in the same
  // pass.
  std::vector<uint8_t> out = ink;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      if (!ink[y * W + x]) continue;
      bool inBlock = false;
      for (int oy = -1; oy <= 0 && !inBlock; oy++)
        for (int ox = -1; ox <= 0 && !inBlock; ox++) {
          int x0 = x + ox, y0 = y + oy;
          if (x0 < 0 || y0 < 0 || x0 + 1 >= W || y0 + 1 >= H) continue;
          inBlock = ink[y0 * W + x0] && ink[y0 * W + x0 + 1] && ink[(y0 + 1) * W + x0] && ink[(y0 + 1) * W + x0 + 1];
        }
      if (inBlock) continue;
      // Grows right and down, but back from the far edges: (659, 459) fills towards (658, 458).
      int x1 = x + 1 < W ? x + 1 : x - 1, y1 = y + 1 < H ? y + 1 : y - 1;
      out[y * W + x1] = out[y1 * W + x] = out[y1 * W + x1] = 1;
    }
  ink = out;
}
