// Whether a file is a page the program can show, as its reader decides, its areas and what
// looks like a leak among them.
#include <png.h>
#include <string.h>

#include <algorithm>
#include <cmath>

#include "asset_files.h"
#include "pages/PageHeader.h"
#include "page_ink.h"
#include "page_tool.h"

namespace {
const int W = PAGE_WIDTH, H = PAGE_HEIGHT;
const int LARGE_AREA = 2000;       // pixels; a leak between areas this large matters
const int FAR_LARGER = 4;          // the largest area more than this many times the next
const double MOST_OF_PAGE = 0.8;   // and more than this share of the page
const int NECK_REACH = 2;          // a gap this wide or narrower is a neck between two parts
const int NEAR_EDGE = 40;          // a line that ends this close to two opposite edges crosses the page
const int END_STEP = 4;            // pixels in from a line's end where its two sides are looked at

// An area on both sides of a line that almost crosses the page, next to one of its ends: it runs
// round that end, through the gap between the line and the page's edge.
void CrossingWarnings(const std::vector<uint8_t>& outline, PageCheck& check) {
  std::vector<uint8_t> line(outline.size(), 0);
  int lines = 0;
  std::vector<bool> told(check.list.size(), false);
  Components(outline, 1, true, [&](const std::vector<int>& c) {
    int left = W, right = -1, top = H, bottom = -1, leftmost = 0, rightmost = 0, topmost = 0, bottommost = 0;
    lines++;
    for (int p : c) {
      int x = p % W, y = p / W;
      line[p] = uint8_t(lines);
      if (x < left) left = x, leftmost = p;
      if (x > right) right = x, rightmost = p;
      if (y < top) top = y, topmost = p;
      if (y > bottom) bottom = y, bottommost = p;
    }
    // each open end: its pixel, the step from it towards the edge and the step across the line
    struct End {
      bool open;
      int at, out, across;
    };
    bool across = right - left >= W - 1 - 2 * NEAR_EDGE && !(left == 0 && right == W - 1);
    bool down = bottom - top >= H - 1 - 2 * NEAR_EDGE && !(top == 0 && bottom == H - 1);
    const End ends[] = {{across && left > 0, leftmost, -1, W},
                        {across && right < W - 1, rightmost, 1, W},
                        {down && top > 0, topmost, -W, 1},
                        {down && bottom < H - 1, bottommost, W, 1}};
    for (const End& e : ends) {
      if (!e.open) continue;
      int gap = check.areaOf[e.at + e.out] - 1;
      // beside the line a little way in from its end, on both sides
      int in = e.at - END_STEP * e.out, side1 = in, side2 = in;
      int limit = int(outline.size());
      while (side1 >= 0 && side1 < limit && line[side1] == lines) side1 -= e.across;
      while (side2 >= 0 && side2 < limit && line[side2] == lines) side2 += e.across;
      if (line[in] != lines || side1 < 0 || side2 >= limit || told[gap]) continue;
      if (check.areaOf[side1] - 1 == gap && check.areaOf[side2] - 1 == gap) {
        int x = e.at % W, y = e.at / W;
        int edgeX = e.out == -1 ? 0 : e.out == 1 ? W - 1 : x, edgeY = e.out == -W ? 0 : e.out == W ? H - 1 : y;
        check.leaks.push_back({gap, (x + edgeX) / 2, (y + edgeY) / 2,
                               "runs round the end of a line across the page"});
        told[gap] = true;
      }
    }
  });
}

void SizeWarning(PageCheck& check) {
  std::vector<int> order(check.list.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = int(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return check.list[a].pixels > check.list[b].pixels; });
  if (order.size() < 2) return;
  const PageArea& largest = check.list[order[0]];
  if (largest.pixels > FAR_LARGER * check.list[order[1]].pixels && largest.pixels > MOST_OF_PAGE * W * H)
    check.leaks.push_back({order[0], largest.x, largest.y,
                           "is far larger than the rest (" + std::to_string(largest.pixels * 100 / (W * H)) +
                               "% of the page)"});
}

// Two large parts of one area joined through a gap of one or two pixels: what remains of the
// area away from its outline falls apart there.
void NeckWarnings(const std::vector<uint8_t>& outline, PageCheck& check) {
  std::vector<uint8_t> open(outline.size(), 0);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      if (outline[y * W + x]) continue;
      bool clear = true;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next)
        clear &= n[0] < 0 || n[1] < 0 || n[0] >= W || n[1] >= H || !outline[n[1] * W + n[0]];
      open[y * W + x] = clear;
    }
  std::vector<int> part(outline.size(), 0);  // the large part a pixel grew from, 0 none
  std::vector<int> fresh;                    // the pixels given a part in the last step
  int parts = 0;
  Components(open, 1, false, [&](const std::vector<int>& c) {
    if (int(c.size()) < LARGE_AREA) return;
    parts++;
    for (int p : c) part[p] = parts;
    fresh.insert(fresh.end(), c.begin(), c.end());
  });
  // Each step the parts grow by a pixel; two parts that meet mark a neck. Only the fresh pixels
  // and their neighbours can meet a part or be reached, so only they are looked at.
  std::vector<bool> told(check.list.size(), false);
  std::vector<int> looked(outline.size(), -1), reached, meets;
  std::vector<std::pair<int, int>> grown;  // pixel, part
  for (int step = 0; step <= NECK_REACH; step++) {
    grown.clear(), meets.clear();
    auto Look = [&](int p) {
      if (looked[p] == step || outline[p]) return;
      looked[p] = step;
      const int x = p % W, y = p / W;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      int first = 0;
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= W || n[1] >= H) continue;
        const int q = n[1] * W + n[0];
        if (!part[q]) continue;
        if (part[p] && part[p] != part[q]) {
          meets.push_back(p);
          break;
        }
        if (!first) first = part[q];
      }
      if (!part[p] && first) grown.push_back({p, first});
    };
    for (int p : fresh) {
      const int x = p % W, y = p / W;
      Look(p);
      if (x + 1 < W) Look(p + 1);
      if (x > 0) Look(p - 1);
      if (y + 1 < H) Look(p + W);
      if (y > 0) Look(p - W);
    }
    // told top row first, as the page is read
    std::sort(meets.begin(), meets.end());
    for (int p : meets) {
      const int area = check.areaOf[p] - 1;
      if (!told[area]) check.leaks.push_back({area, p % W, p / W, "runs through a gap of one or two pixels"});
      told[area] = true;
    }
    fresh.clear();
    for (const auto& g : grown) part[g.first] = g.second, fresh.push_back(g.first);
  }
}
}  // namespace

void FindAreas(const std::vector<uint8_t>& outline, PageCheck& check) {
  check.list.clear();
  check.leaks.clear();
  check.areaOf.assign(outline.size(), 0);
  Components(outline, 0, false, [&](const std::vector<int>& c) {
    PageArea a;
    a.pixels = int(c.size());
    a.left = W, a.top = H, a.right = -1, a.bottom = -1;
    a.x = c[0] % W, a.y = c[0] / W;
    for (int p : c) {
      int x = p % W, y = p / W;
      a.left = std::min(a.left, x), a.right = std::max(a.right, x);
      a.top = std::min(a.top, y), a.bottom = std::max(a.bottom, y);
      check.areaOf[p] = int(check.list.size() + 1);
    }
    check.list.push_back(a);
  });
  check.areas = int(check.list.size());
  CrossingWarnings(outline, check);
  SizeWarning(check);
  NeckWarnings(outline, check);
}

bool ReadCheckedPage(const std::string& path, std::vector<uint8_t>& b, PageFile& page, PageCheck& result) {
  if (!LoadBytes(path, b)) {
    result.problem = "cannot be read";
    return false;
  }
  if (b.size() < 14 + 40 || b[0] != 'T' || b[1] != '7') {
    result.problem = "not a Tintamo page (no \"T7\" at its start)";
    return false;
  }
  BITMAPFILEHEADER fh;
  BITMAPINFOHEADER ih;
  memcpy(&fh, &b[0], sizeof fh);
  memcpy(&ih, &b[14], sizeof ih);
  result.bitCount = ih.biBitCount;
  result.blankFlag = fh.bfReserved1;
  switch (CheckPageHeaders(fh, ih, (long long)b.size())) {
    case PAGE_FITS: break;
    case PAGE_NOT_660X460: result.problem = "not a 660x460 page"; return false;
    case PAGE_BAD_IMAGE_SIZE: result.problem = "its pixel size does not match the page"; return false;
    case PAGE_BAD_BIT_COUNT: result.problem = "neither a 1-bit nor an 8-bit page"; return false;
    case PAGE_BAD_PLANES: result.problem = "its plane count is not 1"; return false;
    case PAGE_COMPRESSED: result.problem = "its pixels are compressed"; return false;
    case PAGE_BAD_COLOR_COUNT: result.problem = "its colour count does not fit its bit count"; return false;
    case PAGE_TOO_SHORT: result.problem = "shorter than its headers say"; return false;
  }
  if (!PageOfBytes(b, page)) {
    result.problem = "its pixels cannot be read";
    return false;
  }
  return true;
}

PageCheck CheckPageFile(const std::string& path) {
  PageCheck result;
  std::vector<uint8_t> bytes;
  PageFile page;
  if (!ReadCheckedPage(path, bytes, page, result)) return result;
  std::vector<uint8_t> ink(page.pixels.size());
  for (size_t i = 0; i < ink.size(); i++) ink[i] = page.pixels[i] == PAGE_OUTLINE;
  FindAreas(ink, result);
  result.valid = true;
  return result;
}

bool WriteAreaPreview(const PageCheck& check, const std::string& pngFile) {
  std::vector<uint8_t> rgb(check.areaOf.size() * 3, 0);
  for (size_t i = 0; i < check.areaOf.size(); i++) {
    if (!check.areaOf[i]) continue;
    // colours spread round the hue circle by the golden angle, light enough for black lines
    double hue = std::fmod(check.areaOf[i] * 137.508, 360) / 60;
    double f = hue - std::floor(hue);
    const double lo = 0.45, hi = 0.95;
    double rise = lo + (hi - lo) * f, fall = hi - (hi - lo) * f;
    double rgbHue[6][3] = {{hi, rise, lo}, {fall, hi, lo}, {lo, hi, rise}, {lo, fall, hi}, {rise, lo, hi}, {hi, lo, fall}};
    for (int c = 0; c < 3; c++) rgb[i * 3 + c] = uint8_t(255 * rgbHue[int(hue) % 6][c]);
  }
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = W;
  image.height = H;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, pngFile.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
