// From a grey picture to a clean page: threshold, specks, edges, gaps, thickness, tiny areas.
#include <algorithm>
#include <cmath>

#include "ink_gaps.h"
#include "page_ink.h"
#include "page_tool.h"

namespace {
const int W = PAGE_WIDTH, H = PAGE_HEIGHT;
const int SMALLEST_INK = 16;    // pixels; smaller ink components are specks
const int FAINT_NEAREST = 24;   // a lighter line is at least this much darker than the paper
const int FAINT_FARTHEST = 96;  // and is sought no lighter than this much below the paper
const int SMALLEST_FAINT_LINE = 24;  // pixels; lighter specks are paper grain
const int FAINT_REACH = 2;      // a lighter line is carried this far to the ink it meets
const int LONGEST_CROSSING = 32;  // pixels; longer runs of ink along the drawing's edge follow it
const double PHOTO_MIDTONES = 0.25;

bool InkAt(const std::vector<uint8_t>& ink, int x, int y) {
  return x >= 0 && y >= 0 && x < W && y < H && ink[y * W + x];
}

// The paper: the most common grey lighter than half-way, within the drawing.
int PaperGrey(const std::vector<long>& histogram) {
  int paper = 255;
  for (int g = DARK_INK_GREY; g < 256; g++)
    if (histogram[g] > histogram[paper]) paper = g;
  return paper;
}

// Otsu's threshold over the greys from..to: the split that best tells the two kinds apart.
int OtsuThreshold(const std::vector<long>& histogram, int from, int to) {
  double total = 0, sum = 0;
  for (int g = from; g <= to; g++) total += histogram[g], sum += double(g) * histogram[g];
  double below = 0, belowSum = 0, best = -1;
  int threshold = to;
  for (int g = from; g < to; g++) {
    below += histogram[g];
    belowSum += double(g) * histogram[g];
    double above = total - below;
    if (below == 0 || above == 0) continue;
    double split = below * above * std::pow(belowSum / below - (sum - belowSum) / above, 2);
    if (split > best) best = split, threshold = g + 1;
  }
  return threshold;
}

// Dark ink, and the lighter lines of a faint scan or a thin line scaled down: pixels below the
// paper by the threshold that tells the light greys apart, not next to dark ink (the soft edge
// of a dark line) and in runs long enough to be drawn, carried to the ink they touch.
std::vector<uint8_t> FindInk(const GreyPage& page, InkReport& report) {
  const Placement& p = page.placed;
  std::vector<long> histogram(256, 0);
  for (int y = p.y; y < p.y + p.height; y++)
    for (int x = p.x; x < p.x + p.width; x++) histogram[page.grey[y * W + x]]++;
  report.paper = PaperGrey(histogram);
  std::vector<uint8_t> ink(page.grey.size());
  for (size_t i = 0; i < ink.size(); i++) ink[i] = page.grey[i] < DARK_INK_GREY;
  if (report.paper - FAINT_NEAREST <= DARK_INK_GREY) return ink;
  report.faintBelow = std::clamp(OtsuThreshold(histogram, DARK_INK_GREY, report.paper), report.paper - FAINT_FARTHEST,
                                 report.paper - FAINT_NEAREST);
  report.faintBelow = std::max(report.faintBelow, DARK_INK_GREY);
  std::vector<uint8_t> light(ink.size(), 0), faint(ink.size(), 0);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      if (ink[y * W + x] || page.grey[y * W + x] >= report.faintBelow) continue;
      light[y * W + x] = 1;
      bool nearDark = false;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) nearDark |= InkAt(ink, x + dx, y + dy);
      faint[y * W + x] = !nearDark;
    }
  Components(faint, 1, true, [&](const std::vector<int>& c) {
    if (int(c.size()) < SMALLEST_FAINT_LINE)
      for (int q : c) faint[q] = 0;
  });
  for (int step = 0; step < FAINT_REACH; step++) {
    std::vector<uint8_t> grown = faint;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++)
        if (light[y * W + x] && !faint[y * W + x])
          for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) grown[y * W + x] |= InkAt(faint, x + dx, y + dy);
    faint.swap(grown);
  }
  for (size_t i = 0; i < ink.size(); i++)
    if (faint[i]) ink[i] = 1, report.faintPixels++;
  return ink;
}

// Ink at the edge of the drawing, in the page's margin beside it, carried straight on to the
// page's edge: a shape the drawing's own edge closed is closed by the page's. A long run along
// the edge is a line that follows it, and is not carried (it would fill the margin).
void CarryEdgeLines(std::vector<uint8_t>& ink, const Placement& p, int& carried) {
  struct Side {
    int length;                       // pixels along the edge
    std::function<int(int)> edge;     // index of the edge pixel at position i along it
    std::function<void(int)> carry;   // fills the margin beside position i
  };
  const int right = p.x + p.width - 1, bottom = p.y + p.height - 1;
  const Side sides[] = {
      {p.height, [&](int i) { return (p.y + i) * W + p.x; },
       [&](int i) { for (int x = 0; x < p.x; x++) ink[(p.y + i) * W + x] = 1; }},
      {p.height, [&](int i) { return (p.y + i) * W + right; },
       [&](int i) { for (int x = right + 1; x < W; x++) ink[(p.y + i) * W + x] = 1; }},
      {p.width, [&](int i) { return p.y * W + p.x + i; },
       [&](int i) { for (int y = 0; y < p.y; y++) ink[y * W + p.x + i] = 1; }},
      {p.width, [&](int i) { return bottom * W + p.x + i; },
       [&](int i) { for (int y = bottom + 1; y < H; y++) ink[y * W + p.x + i] = 1; }},
  };
  const bool margin[] = {p.x > 0, right < W - 1, p.y > 0, bottom < H - 1};
  for (int s = 0; s < 4; s++) {
    if (!margin[s]) continue;
    const Side& side = sides[s];
    for (int i = 0; i < side.length;) {
      if (!ink[side.edge(i)]) {
        i++;
        continue;
      }
      int end = i;
      while (end < side.length && ink[side.edge(end)]) end++;
      if (end - i <= LONGEST_CROSSING) {
        for (int j = i; j < end; j++) side.carry(j);
        carried++;
      }
      i = end;
    }
  }
}
}  // namespace

bool LooksLikePhoto(const GreyPage& page) {
  size_t midtones = 0;
  for (uint8_t g : page.grey) midtones += g > 48 && g < 208;
  return midtones > PHOTO_MIDTONES * page.grey.size();
}

std::vector<uint8_t> CleanInk(const GreyPage& page, InkReport& report) {
  std::vector<uint8_t> ink = FindInk(page, report);
  Components(ink, 1, true, [&](const std::vector<int>& c) {
    if (int(c.size()) < SMALLEST_INK)
      for (int p : c) ink[p] = 0;
  });
  CarryEdgeLines(ink, page.placed, report.edgeLines);
  CloseGaps(ink);
  long before = std::count(ink.begin(), ink.end(), 1);
  Thicken(ink);
  report.thickened = int(std::count(ink.begin(), ink.end(), 1) - before);
  report.areas = 0;
  Components(ink, 0, false, [&](const std::vector<int>& c) {
    if (int(c.size()) < SMALLEST_AREA) {
      for (int p : c) ink[p] = 1;
      return;
    }
    report.areas++;
  });
  return ink;
}
