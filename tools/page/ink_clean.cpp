// From a grey picture to a clean page: threshold, specks, gaps, thickness, tiny areas.
#include <cmath>

#include "page_ink.h"
#include "page_tool.h"

namespace {
const int W = PAGE_WIDTH, H = PAGE_HEIGHT;
const int SMALLEST_INK = 16;    // pixels; smaller ink components are specks
const int SMALLEST_AREA = 120;  // pixels; smaller areas are filled with ink
const int WIDEST_GAP = 9;       // pixels; wider gaps between a line's end and other ink stay open
const int RING = 3;             // a line's end is seen on the square ring this far around a pixel
const int THINNEST_CROSSING = 8;  // ring pixels a thin line covers at most where it crosses
const double PHOTO_MIDTONES = 0.25;

bool InkAt(const std::vector<uint8_t>& ink, int x, int y) {
  return x >= 0 && y >= 0 && x < W && y < H && ink[y * W + x];
}

// The end of a thin line: the ring around the pixel meets ink in one short run only (the line
// it belongs to), where a pixel inside a line meets two, and one at a junction more.
bool IsLineEnd(const std::vector<uint8_t>& ink, int x, int y) {
  std::vector<bool> ring;
  for (int i = -RING; i < RING; i++) ring.push_back(InkAt(ink, x + i, y - RING));
  for (int i = -RING; i < RING; i++) ring.push_back(InkAt(ink, x + RING, y + i));
  for (int i = RING; i > -RING; i--) ring.push_back(InkAt(ink, x + i, y + RING));
  for (int i = RING; i > -RING; i--) ring.push_back(InkAt(ink, x - RING, y + i));
  int runs = 0, inked = 0;
  for (size_t i = 0; i < ring.size(); i++) {
    inked += ring[i];
    runs += ring[i] && !ring[(i + ring.size() - 1) % ring.size()];
  }
  return runs == 1 && inked <= THINNEST_CROSSING;
}

// The ink reached from (x, y) along the ink within steps moves: the line the end belongs to.
std::vector<uint8_t> OwnLine(const std::vector<uint8_t>& ink, int x, int y, int steps) {
  std::vector<uint8_t> reached(ink.size(), 0);
  std::vector<int> front = {y * W + x};
  reached[front[0]] = 1;
  for (int step = 0; step < steps && !front.empty(); step++) {
    std::vector<int> next;
    for (int p : front)
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          int nx = p % W + dx, ny = p / W + dy;
          if (InkAt(ink, nx, ny) && !reached[ny * W + nx]) {
            reached[ny * W + nx] = 1;
            next.push_back(ny * W + nx);
          }
        }
    front.swap(next);
  }
  return reached;
}

void DrawBridge(std::vector<uint8_t>& ink, int x0, int y0, int x1, int y1) {
  int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; i++) {
    int x = x0 + (steps ? (x1 - x0) * i / steps : 0), y = y0 + (steps ? (y1 - y0) * i / steps : 0);
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        if (x + dx >= 0 && y + dy >= 0 && x + dx < W && y + dy < H) ink[(y + dy) * W + x + dx] = 1;
  }
}

int CountAreas(const std::vector<uint8_t>& ink) {
  int areas = 0;
  Components(ink, 0, false, [&](const std::vector<int>& c) { areas += int(c.size()) >= SMALLEST_AREA; });
  return areas;
}

// Each line end with other ink close by, ink that is not its own line, is joined to it when
// that closes an area; ends that close nothing (a sun's ray, a tail) stay as drawn.
void CloseGaps(std::vector<uint8_t>& ink) {
  std::vector<std::pair<int, int>> ends;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      if (!ink[y * W + x] || !IsLineEnd(ink, x, y)) continue;
      bool seen = false;
      for (const auto& e : ends) seen |= std::abs(e.first - x) <= RING && std::abs(e.second - y) <= RING;
      if (!seen) ends.push_back({x, y});
    }
  int areas = CountAreas(ink);
  for (const auto& e : ends) {
    std::vector<uint8_t> own = OwnLine(ink, e.first, e.second, 3 * WIDEST_GAP);
    int bestX = -1, bestY = -1, bestDistance = WIDEST_GAP * WIDEST_GAP + 1;
    for (int dy = -WIDEST_GAP; dy <= WIDEST_GAP; dy++)
      for (int dx = -WIDEST_GAP; dx <= WIDEST_GAP; dx++) {
        int x = e.first + dx, y = e.second + dy, d = dx * dx + dy * dy;
        if (d < bestDistance && InkAt(ink, x, y) && !own[y * W + x]) bestX = x, bestY = y, bestDistance = d;
      }
    if (bestX < 0) continue;
    std::vector<uint8_t> bridged = ink;
    DrawBridge(bridged, e.first, e.second, bestX, bestY);
    int n = CountAreas(bridged);
    if (n > areas) {
      ink.swap(bridged);
      areas = n;
    }
  }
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
  CloseGaps(ink);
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
