/*
 * Reduces RGB pixels to one-byte palette numbers in two steps: a palette is settled, then
 * MapPixels gives each pixel its entry. Both public functions share that second step and steer it
 * with an index from packed colour to palette position. A colour found in the index is taken
 * unchanged; one missing from it is dithered and matched to the nearest entry. QuantizeTo8Bit
 * therefore leaves averaged colours out of the index, while QuantizeToPalette enters the whole
 * given palette. The palette must be complete before MapPixels runs, since the nearest match
 * searches all of it.
 */
#include "quantize.h"

#include <algorithm>
#include <map>

namespace {

uint32_t Key(Rgb c) { return (uint32_t(c.r) << 16) | (c.g << 8) | c.b; }
Rgb FromKey(uint32_t k) { return Rgb{uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k)}; }

struct Box {
  std::vector<std::pair<uint32_t, int>> colours;  // colour key, pixel count
  int Range(int channel) const {
    int lo = 255, hi = 0;
    for (const auto& c : colours) {
      int v = (c.first >> (16 - 8 * channel)) & 0xFF;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return hi - lo;
  }
  // Weighted by pixel count and rounded: three pixels of red 10 and one of red 20 give 12.5,
  // stored as 13.
  Rgb Mean() const {
    double r = 0, g = 0, b = 0, n = 0;
    for (const auto& c : colours) {
      Rgb v = FromKey(c.first);
      r += v.r * c.second;
      g += v.g * c.second;
      b += v.b * c.second;
      n += c.second;
    }
    return Rgb{uint8_t(r / n + 0.5), uint8_t(g / n + 0.5), uint8_t(b / n + 0.5)};
  }
};

std::vector<Rgb> MedianCut(const std::map<uint32_t, int>& histogram, size_t count) {
  std::vector<Box> boxes(1);
  for (const auto& h : histogram) boxes[0].colours.push_back(h);
  while (boxes.size() < count) {
    // Split the box with the widest channel range that still has two colours.
    int best = -1, bestRange = -1, bestChannel = 0;
    for (size_t i = 0; i < boxes.size(); i++) {
      if (boxes[i].colours.size() < 2) continue;
      for (int ch = 0; ch < 3; ch++) {
        int range = boxes[i].Range(ch);
        // Strictly greater, so a tie goes to the earlier box, and within a box to red before green
        // before blue.
        if (range > bestRange) {
          bestRange = range;
          best = int(i);
          bestChannel = ch;
        }
      }
    }
    // Every box is down to one colour, so nothing is left to split.
    if (best < 0) break;
    auto& colours = boxes[best].colours;
    int shift = 16 - 8 * bestChannel;
    std::sort(colours.begin(), colours.end(), [shift](const auto& a, const auto& b) {
      return ((a.first >> shift) & 0xFF) < ((b.first >> shift) & 0xFF);
    });
    long total = 0, half = 0;
    for (const auto& c : colours) total += c.second;
    size_t cut = 0;
    while (cut < colours.size() - 1 && (half += colours[cut].second) < total / 2) cut++;
    // Both halves must keep a colour. Counts 5,1,1,1 stop at once and cut after the first; counts
    // 1,1,1,5 run to the end and are held to a cut of 3.
    cut = std::max<size_t>(1, std::min(cut + 1, colours.size() - 1));
    Box upper;
    upper.colours.assign(colours.begin() + cut, colours.end());
    // Shrink before the push_back below, which may move the boxes and leave this reference
    // dangling.
    colours.resize(cut);
    boxes.push_back(upper);
  }
  std::vector<Rgb> palette;
  for (const Box& b : boxes) palette.push_back(b.Mean());
  return palette;
}

void MapPixels(const std::vector<Rgb>& rgb, const std::map<uint32_t, int>& index, IndexedImage* out);
}  // namespace

IndexedImage QuantizeTo8Bit(int width, int height, const std::vector<Rgb>& rgb, const std::vector<Rgb>& forced) {
  IndexedImage image;
  image.width = width;
  image.height = height;
  std::map<uint32_t, int> histogram;
  for (Rgb c : rgb) histogram[Key(c)]++;
  std::map<uint32_t, int> index;
  for (Rgb c : forced)
    if (!index.count(Key(c))) {
      index[Key(c)] = int(image.palette.size());
      image.palette.push_back(c);
    }
  std::map<uint32_t, int> rest;
  for (const auto& h : histogram)
    if (!index.count(h.first)) rest.insert(h);
  size_t room = 256 - image.palette.size();
  if (rest.size() <= room) {
    for (const auto& h : rest) {
      index[h.first] = int(image.palette.size());
      image.palette.push_back(FromKey(h.first));
    }
  } else {
    // These averages stay out of index, so each pixel that is not a forced colour goes through the
    // dither.
    for (Rgb c : MedianCut(rest, room)) image.palette.push_back(c);
  }
  MapPixels(rgb, index, &image);
  return image;
}

IndexedImage QuantizeToPalette(int width, int height, const std::vector<Rgb>& rgb, const std::vector<Rgb>& palette) {
  IndexedImage image;
  image.width = width;
  image.height = height;
  image.palette = palette;
  std::map<uint32_t, int> index;
  // emplace keeps the first position when the palette repeats a colour.
  for (size_t p = 0; p < palette.size(); p++) index.emplace(Key(palette[p]), int(p));
  MapPixels(rgb, index, &image);
  return image;
}

namespace {
void MapPixels(const std::vector<Rgb>& rgb, const std::map<uint32_t, int>& index, IndexedImage* out) {
  IndexedImage& image = *out;
  int width = image.width;
  // Colours without an exact entry get an ordered dither before the nearest entry is taken,
  // so that gradients show no bands.
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  std::map<uint32_t, int> nearest;
  image.pixels.resize(rgb.size());
  for (size_t i = 0; i < rgb.size(); i++) {
    auto exact = index.find(Key(rgb[i]));
    if (exact != index.end()) {
      image.pixels[i] = uint8_t(exact->second);
      continue;
    }
    // Runs from -4 to 4, as the cast drops the fraction: cell 0 gives -4.5, so -4. All three
    // channels shift alike.
    int offset = int((bayer[(i / width) % 4][(i % width) % 4] - 7.5) * 0.6);
    auto clamp = [offset](int v) { return uint8_t(std::min(255, std::max(0, v + offset))); };
    Rgb c{clamp(rgb[i].r), clamp(rgb[i].g), clamp(rgb[i].b)};
    // The search result is remembered by the dithered colour, so the palette is scanned once for
    // each distinct one.
    auto found = nearest.find(Key(c));
    if (found == nearest.end()) {
      int best = 0;
      long bestDistance = -1;
      for (size_t p = 0; p < image.palette.size(); p++) {
        long dr = image.palette[p].r - c.r, dg = image.palette[p].g - c.g, db = image.palette[p].b - c.b;
        long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestDistance < 0 || d < bestDistance) {
          bestDistance = d;
          best = int(p);
        }
      }
      found = nearest.emplace(Key(c), best).first;
    }
    image.pixels[i] = uint8_t(found->second);
  }
}
}  // namespace
