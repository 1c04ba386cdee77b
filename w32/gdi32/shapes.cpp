// Pixels and filled shapes: GetPixel, SetPixel, Polygon (alternate fill), Rectangle.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gdi32/raster.h"

namespace {
// Reads and writes single pixels and draws filled, outlined polygons on the surface of a device
// context. What is drawn ends in fill_span: plot is a span one pixel wide, and line is a series of
// plots. Polygon fills first and outlines second, so the pen covers the edge of the fill. A
// missing or hollow pen comes back from dc_pen as null, and the outline is then skipped. GetPixel
// reads the surface directly, so it adds the origin and checks the bounds itself.
Pen* dc_pen(const Dc* dc) {
  Pen* pen = static_cast<Pen*>(gdi_object((HGDIOBJ)dc->pen, GDI_PEN));
  return pen && !pen->hollow ? pen : nullptr;
}

// x1 is exclusive. The visible parts come back in surface coordinates and index the rows directly;
// each written part is then reported through dc_drawn.
void fill_span(Dc* dc, int x0, int x1, int y, uint32_t pixel) {
  std::vector<RECT> parts;
  dc_visible_parts(dc, RECT{x0, y, x1, y + 1}, &parts);
  for (const RECT& part : parts) {
    uint32_t* row = dc->surface.bits + (size_t)part.top * dc->surface.stride;
    std::fill(row + part.left, row + part.right, pixel);
    dc_drawn(dc, part);
  }
}

void plot(Dc* dc, int x, int y, uint32_t pixel) { fill_span(dc, x, x + 1, y, pixel); }

void line(Dc* dc, POINT a, POINT b, uint32_t pixel) {
  // Bresenham; the last point is not drawn, as LineTo leaves it out.
  int dx = std::abs((int)(b.x - a.x)), sx = a.x < b.x ? 1 : -1;
  int dy = -std::abs((int)(b.y - a.y)), sy = a.y < b.y ? 1 : -1;
  int err = dx + dy, x = a.x, y = a.y;
  // From (0,0) to (3,1) this plots (0,0), (1,0) and (2,1). Equal end points plot nothing.
  while (x != b.x || y != b.y) {
    plot(dc, x, y, pixel);
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}
}  // namespace

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  Dc* dc = gdi_dc(hdc);
  if (!dc || !dc->surface.bits) return CLR_INVALID;
  int sx = x + dc->origin.x, sy = y + dc->origin.y;
  if (sx < 0 || sy < 0 || sx >= dc->surface.width || sy >= dc->surface.height) return CLR_INVALID;
  return colorref_from_pixel(dc->surface.bits[(size_t)sy * dc->surface.stride + sx]);
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Dc* dc = gdi_dc(hdc);
  if (!dc) return CLR_INVALID;
  plot(dc, x, y, pixel_from_colorref(color));
  return color & 0xffffff;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) {
  Dc* dc = gdi_dc(hdc);
  if (!dc || !apt || cpt < 2) return FALSE;
  uint32_t fill;
  if (brush_pixel(dc, &fill)) {
    // Scan conversion at pixel centres, alternate rule; right and bottom edges stay out.
    int top = apt[0].y, bottom = apt[0].y;
    for (int i = 1; i < cpt; ++i) top = std::min(top, (int)apt[i].y), bottom = std::max(bottom, (int)apt[i].y);
    std::vector<double> xs;
    for (int y = top; y < bottom; ++y) {
      double cy = y + 0.5;
      xs.clear();
      for (int i = 0; i < cpt; ++i) {
        POINT a = apt[i], b = apt[(i + 1) % cpt];
        // Only an edge with its ends on different sides of the row's centre counts. This also
        // drops horizontal edges, which would divide by zero below.
        if ((a.y <= cy) == (b.y <= cy)) continue;
        xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (double)(b.y - a.y));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        // A pixel is filled when its centre lies between the crossings: 2.0 and 5.0 give pixels 2,
        // 3 and 4.
        int x0 = (int)std::ceil(xs[i] - 0.5), x1 = (int)std::ceil(xs[i + 1] - 0.5);
        if (x0 < x1) fill_span(dc, x0, x1, y, fill);
      }
    }
  }
  if (Pen* pen = dc_pen(dc)) {
    uint32_t pixel = pixel_from_colorref(pen->color);
    // Each edge leaves out its end point, which the next edge draws as its start; the modulo
    // closes the outline.
    for (int i = 0; i < cpt; ++i) line(dc, apt[i], apt[(i + 1) % cpt], pixel);
  }
  return TRUE;
}

