// BitBlt, StretchBlt and PatBlt between device contexts (nearest neighbour when stretching).
#include <string.h>

#include <algorithm>

#include "gdi32/raster.h"

bool brush_pixel(const Dc* dc, uint32_t* pixel) {
  Brush* brush = static_cast<Brush*>(gdi_object((HGDIOBJ)dc->brush, GDI_BRUSH));
  if (!brush || brush->hollow) return false;
  *pixel = pixel_from_colorref(brush->color);
  return true;
}

namespace {
// Copies (xSrc, ySrc, wSrc, hSrc) of src onto (x, y, w, h) of dst through rop; src may be NULL
// for the operations that do not read it.
BOOL transfer(Dc* dst, int x, int y, int w, int h, Dc* src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
  if (w <= 0 || h <= 0) return TRUE;
  uint32_t pattern = 0;
  if (rop_uses_pattern(rop) && !brush_pixel(dst, &pattern)) return TRUE;
  bool uses_source = rop_uses_source(rop);
  if (uses_source && (!src || !src->surface.bits || wSrc <= 0 || hSrc <= 0)) return FALSE;

  // A copy within one surface reads a snapshot, so that overlapping areas come out right.
  std::vector<uint32_t> snapshot;
  Surface from = uses_source ? src->surface : Surface{nullptr, 0, 0, 0};
  if (uses_source && src->surface.bits == dst->surface.bits) {
    snapshot.assign(from.bits, from.bits + (size_t)from.stride * from.height);
    from.bits = snapshot.data();
  }
  int sx0 = uses_source ? xSrc + src->origin.x : 0, sy0 = uses_source ? ySrc + src->origin.y : 0;

  std::vector<RECT> parts;
  dc_visible_parts(dst, RECT{x, y, x + w, y + h}, &parts);
  std::vector<uint32_t> line;
  for (const RECT& part : parts) {
    int n = part.right - part.left;
    line.resize(n);
    for (int dy = part.top; dy < part.bottom; ++dy) {
      uint32_t* row = dst->surface.bits + (size_t)dy * dst->surface.stride + part.left;
      const uint32_t* source = nullptr;
      if (uses_source && rop == SRCCOPY && w == wSrc && h == hSrc) {
        // A plain copy: the row's part that lies inside the source, as one block.
        int sy = sy0 + dy - (y + dst->origin.y);
        int sx = sx0 + part.left - (x + dst->origin.x);
        int first = std::max(0, -sx), last = std::min(n, from.width - sx);
        if (sy >= 0 && sy < from.height && first < last) {
          memcpy(row + first, from.bits + (size_t)sy * from.stride + sx + first, (last - first) * sizeof(uint32_t));
        }
        continue;
      }
      if (uses_source) {
        int j = dy - (y + dst->origin.y);
        int sy = sy0 + (int)((int64_t)j * hSrc / h);
        for (int i = 0; i < n; ++i) {
          int k = part.left + i - (x + dst->origin.x);
          int sx = sx0 + (int)((int64_t)k * wSrc / w);
          bool inside = sx >= 0 && sy >= 0 && sx < from.width && sy < from.height;
          line[i] = inside ? from.bits[(size_t)sy * from.stride + sx] : row[i];
        }
        source = line.data();
      }
      rop_row(rop, row, source, n, pattern);
    }
    dc_drawn(dst, part);
  }
  return TRUE;
}
}  // namespace

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  Dc* dst = gdi_dc(hdc);
  if (!dst) return FALSE;
  Dc* src = hdcSrc ? gdi_dc(hdcSrc) : nullptr;
  if (hdcSrc && !src) return FALSE;
  return transfer(dst, x, y, cx, cy, src, x1, y1, cx, cy, rop);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
  Dc* dst = gdi_dc(hdcDest);
  Dc* src = gdi_dc(hdcSrc);
  if (!dst || !src) return FALSE;
  return transfer(dst, xDest, yDest, wDest, hDest, src, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  Dc* dst = gdi_dc(hdc);
  if (!dst || rop_uses_source(rop)) return FALSE;
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  return transfer(dst, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}
