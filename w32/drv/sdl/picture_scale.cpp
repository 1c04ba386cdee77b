/*
 * Scales by lookup tables. fit_picture places the picture for one window size and fills a table
 * per direction and axis: sources leads from window to picture, firsts back again. Drawing and
 * position lookups read the same tables, so they agree on which pixel is where; a new window size
 * needs a new fit.
 */
#include "drv/sdl/picture_scale.h"

#include <string.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace {
// For each of `shown` window pixels, the picture pixel (of `size`) under its centre.
std::vector<int> sources(int size, int shown) {
  std::vector<int> source(shown);
  if (shown == 0) return source;
  int64_t step = ((int64_t)size << 16) / shown;
  // With size 4 and shown 2 the step is 2.0 and the centres fall on 1.0 and 3.0, so columns 1 and
  // 3 show and 0 and 2 are skipped.
  for (int d = 0; d < shown; d++) source[d] = std::min((int)((step / 2 + step * d) >> 16), size - 1);
  return source;
}

// For each picture pixel 0..size, the first window pixel showing it or a later one.
std::vector<int> firsts(const std::vector<int>& source, int size) {
  // The extra entry lets an area's exclusive right edge be looked up too. For sources 1, 3 of size
  // 4 the result is 0, 0, 1, 1, 2: column 0 starts and ends at 0, so it covers nothing.
  std::vector<int> first(size + 1, (int)source.size());
  for (int d = (int)source.size() - 1; d >= 0; d--) first[source[d]] = d;
  for (int s = size - 1; s >= 0; s--) first[s] = std::min(first[s], first[s + 1]);
  return first;
}

// Copies a row of n pixels into the window. The window's memory is read by the display, not by
// us: where the processor can, the stores go past the cache.
void store_row(uint32_t* out, const uint32_t* in, int n) {
#if defined(__SSE2__)
  int i = 0;
  // The streaming store faults on an address that is not 16-byte aligned, so single pixels go
  // first until out is.
  for (; i < n && ((uintptr_t)(out + i) & 15); i++) out[i] = in[i];
  for (; i + 4 <= n; i += 4) _mm_stream_si128((__m128i*)(out + i), _mm_loadu_si128((const __m128i*)(in + i)));
  for (; i < n; i++) out[i] = in[i];
#else
  memcpy(out, in, (size_t)n * sizeof(uint32_t));
#endif
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

// The picture's sides must be positive, since they are divisors below.
PictureFit fit_picture(int picture_w, int picture_h, int window_w, int window_h) {
  PictureFit fit;
  fit.picture_w = picture_w;
  fit.picture_h = picture_h;
  fit.window_w = std::max(window_w, 0);
  fit.window_h = std::max(window_h, 0);
  int w, h;
  if (fit.window_w >= 2 * picture_w && fit.window_h >= 2 * picture_h) {
    int factor = std::min(fit.window_w / picture_w, fit.window_h / picture_h);
    w = picture_w * factor;
    h = picture_h * factor;
  } else if ((int64_t)fit.window_w * picture_h <= (int64_t)fit.window_h * picture_w) {
    w = fit.window_w;
    h = (int)((int64_t)picture_h * fit.window_w / picture_w);
  } else {
    h = fit.window_h;
    w = (int)((int64_t)picture_w * fit.window_h / picture_h);
  }
  fit.placed = ScaleRect{(fit.window_w - w) / 2, (fit.window_h - h) / 2, w, h};
  fit.source_x = sources(picture_w, w);
  fit.source_y = sources(picture_h, h);
  fit.first_x = firsts(fit.source_x, picture_w);
  fit.first_y = firsts(fit.source_y, picture_h);
  return fit;
}

ScaleRect window_area(const PictureFit& fit, ScaleRect area) {
  int left = clamp(area.x, 0, fit.picture_w), right = clamp(area.x + area.w, left, fit.picture_w);
  int top = clamp(area.y, 0, fit.picture_h), bottom = clamp(area.y + area.h, top, fit.picture_h);
  int x0 = fit.first_x[left], x1 = fit.first_x[right];
  int y0 = fit.first_y[top], y1 = fit.first_y[bottom];
  if (x1 <= x0 || y1 <= y0) return ScaleRect{0, 0, 0, 0};
  return ScaleRect{fit.placed.x + x0, fit.placed.y + y0, x1 - x0, y1 - y0};
}

void scale_area(const PictureFit& fit, const uint32_t* picture, int picture_stride, ScaleRect area, uint32_t* window,
                int window_stride) {
  ScaleRect to = window_area(fit, area);
  // Needed before the lookup below: with nothing to show, source_x may be empty.
  if (to.w == 0) return;
  const int* columns = &fit.source_x[to.x - fit.placed.x];
  // At equal width source_x counts up by one, so rows can be copied straight from the picture.
  bool one_to_one = fit.placed.w == fit.picture_w;
  std::vector<uint32_t> line(to.w);  // the window row of the picture row last scaled
  int line_row = -1;
  for (int y = to.y; y < to.y + to.h; y++) {
    int row = fit.source_y[y - fit.placed.y];
    const uint32_t* in = picture + (size_t)row * picture_stride + (one_to_one ? columns[0] : 0);
    // When enlarged, successive window rows often show the same picture row, and line is reused.
    if (!one_to_one && row != line_row) {
      for (int i = 0; i < to.w; i++) line[i] = in[columns[i]];
      line_row = row;
    }
    store_row(window + (size_t)y * window_stride + to.x, one_to_one ? in : line.data(), to.w);
  }
#if defined(__SSE2__)
  // Streaming stores are weakly ordered; the fence puts them ahead of whatever the caller stores
  // next to present the window.
  _mm_sfence();
#endif
}

int picture_x(const PictureFit& fit, int window_x) {
  // Without a placed column the upper bound would be -1 and the table has no entry to give.
  if (fit.placed.w == 0) return 0;
  return fit.source_x[clamp(window_x - fit.placed.x, 0, fit.placed.w - 1)];
}

int picture_y(const PictureFit& fit, int window_y) {
  if (fit.placed.h == 0) return 0;
  return fit.source_y[clamp(window_y - fit.placed.y, 0, fit.placed.h - 1)];
}
