// From a grey picture to a clean page: threshold, specks, gaps, thickness, tiny areas.
#include "page_ink.h"
#include "page_tool.h"

namespace {
const int W = PAGE_WIDTH, H = PAGE_HEIGHT;
const int SMALLEST_INK = 16;     // pixels; smaller ink components are specks
const int SMALLEST_AREA = 120;   // pixels; smaller areas are filled with ink
const int WIDEST_GAP_RADIUS = 4; // gaps up to twice this many pixels are closed
const double PHOTO_MIDTONES = 0.25;

// Every pixel within radius r of an ink pixel becomes ink.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& ink, int r) {
  std::vector<uint8_t> out = ink;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      if (!ink[y * W + x]) continue;
      for (int dy = -r; dy <= r; dy++)
        for (int dx = -r; dx <= r; dx++) {
          int nx = x + dx, ny = y + dy;
          if (dx * dx + dy * dy <= r * r && nx >= 0 && ny >= 0 && nx < W && ny < H) out[ny * W + nx] = 1;
        }
    }
  return out;
}

int CountAreas(const std::vector<uint8_t>& ink) {
  int areas = 0;
  Components(ink, 0, false, [&](const std::vector<int>& c) { areas += int(c.size()) >= SMALLEST_AREA; });
  return areas;
}
}  // namespace

bool LooksLikePhoto(const GreyPage& page) {
  size_t midtones = 0;
  for (uint8_t g : page.grey) midtones += g > 48 && g < 208;
  return midtones > PHOTO_MIDTONES * page.grey.size();
}

std::vector<uint8_t> CleanInk(const GreyPage& page, int& areas) {
  std::vector<uint8_t> ink(page.grey.size());
  for (size_t i = 0; i < ink.size(); i++) ink[i] = page.grey[i] < 128;
  Components(ink, 1, true, [&](const std::vector<int>& c) {
    if (int(c.size()) < SMALLEST_INK)
      for (int p : c) ink[p] = 0;
  });
  // Thicker outlines shut the gaps between line ends; the thickness kept is the smallest
  // that gives the most areas.
  std::vector<uint8_t> best = ink;
  int bestAreas = CountAreas(ink);
  for (int r = 1; r <= WIDEST_GAP_RADIUS; r++) {
    std::vector<uint8_t> closed = Dilate(ink, r);
    int n = CountAreas(closed);
    if (n > bestAreas) {
      best = closed;
      bestAreas = n;
    }
  }
  ink = best;
  Thicken(ink);
  areas = 0;
  Components(ink, 0, false, [&](const std::vector<int>& c) {
    if (int(c.size()) < SMALLEST_AREA) {
      for (int p : c) ink[p] = 1;
      return;
    }
    areas++;
  });
  return ink;
}
