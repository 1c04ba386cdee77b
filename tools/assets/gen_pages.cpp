// Draws the six page files from their sketches (pages/NAME.sketch): 1-bit 660x460 line
// drawings with the blank flag set, cleaned so that every outline is at least 2 pixels
// thick, no stray specks of ink remain and no area is too small to hit.
// Usage: gen_pages PAGESDIR OUTDIR
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "asset_files.h"
#include "paint.h"
#include "sketch.h"

namespace {

const char* const Pages[6] = {"compgam", "dollhous", "farmset", "stuffed", "tricycle", "buy_me7"};
const int W = PAGE_WIDTH, H = PAGE_HEIGHT;
const int SMALLEST_INK = 40;    // pixels; smaller ink components are specks
const int SMALLEST_AREA = 120;  // pixels; smaller blank areas are closed with ink

// Labels the components of pixels equal to value (4- or 8-neighbour); calls visit with each
// component's pixel list.
void Components(const std::vector<uint8_t>& ink, uint8_t value, bool eight,
                const std::function<void(const std::vector<int>&)>& visit) {
  std::vector<uint8_t> seen(ink.size(), 0);
  std::vector<int> stack, members;
  for (int start = 0; start < W * H; start++) {
    if (seen[start] || ink[start] != value) continue;
    members.clear();
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      members.push_back(p);
      int x = p % W, y = p / W;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          if ((!dx && !dy) || (!eight && dx && dy)) continue;
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
          int q = ny * W + nx;
          if (!seen[q] && ink[q] == value) {
            seen[q] = 1;
            stack.push_back(q);
          }
        }
    }
    visit(members);
  }
}

// Every ink pixel becomes part of a 2x2 block of ink.
void Thicken(std::vector<uint8_t>& ink) {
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
      int x1 = x + 1 < W ? x + 1 : x - 1, y1 = y + 1 < H ? y + 1 : y - 1;
      out[y * W + x1] = out[y1 * W + x] = out[y1 * W + x1] = 1;
    }
  ink = out;
}

bool MakePage(const std::string& sketch, const std::string& outFile) {
  Canvas canvas(W, H, 0xFFFFFF);
  std::string error;
  if (!DrawSketch(canvas.cr, sketch, true, error)) {
    fprintf(stderr, "gen_pages: %s\n", error.c_str());
    return false;
  }
  std::vector<Rgb> rgb = canvas.Pixels();
  std::vector<uint8_t> ink(size_t(W) * H);
  for (size_t i = 0; i < ink.size(); i++) ink[i] = (rgb[i].r + rgb[i].g + rgb[i].b) < 3 * 128;
  Thicken(ink);
  Components(ink, 1, true, [&](const std::vector<int>& c) {
    if (int(c.size()) < SMALLEST_INK)
      for (int p : c) ink[p] = 0;
  });
  int areas = 0, small = 0, large = 0, smallest = W * H;
  Components(ink, 0, false, [&](const std::vector<int>& c) {
    if (int(c.size()) < SMALLEST_AREA) {
      for (int p : c) ink[p] = 1;
      return;
    }
    areas++;
    small += c.size() < 2500;
    large += c.size() > 30000;
    smallest = std::min(smallest, int(c.size()));
  });
  std::vector<uint8_t> blank(ink.size());
  for (size_t i = 0; i < ink.size(); i++) blank[i] = !ink[i];
  printf("%s: %d areas (%d below 2,500 px, %d above 30,000 px, smallest %d px)\n", outFile.c_str(), areas, small,
         large, smallest);
  return WritePage1(outFile, blank);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s PAGESDIR OUTDIR\n", argv[0]);
    return 2;
  }
  for (const char* name : Pages)
    if (!MakePage(std::string(argv[1]) + "/" + name + ".sketch", std::string(argv[2]) + "/" + name + ".tn7"))
      return 1;
  return 0;
}
