// The painting cursor (a crayon whose tip is the hot spot at the top-left corner) and the
// program icon (a paint palette with four colours) at 16, 32 and 48 pixels.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace {

// The crayon lies along the diagonal from (0, 0): u runs along it, v across it.
std::vector<uint8_t> CrayonPixels() {
  const int size = 32;
  std::vector<uint8_t> px(size * size, 2);
  auto halfWidth = [](double u) { return u < 9 ? 0.3 + u * 0.5 : (u <= 31 ? 4.8 : -1); };
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      double cx = x + 0.5, cy = y + 0.5;
      double u = (cx + cy) / std::sqrt(2.0), v = (cx - cy) / std::sqrt(2.0);
      double hw = halfWidth(u);
      if (hw < 0 || std::fabs(v) > hw + 0.75) continue;
      bool edge = std::fabs(v) > hw - 0.75 || u > 30;
      // the dark point, the paper wrapper's two stripes
      bool point = u < 3.6;
      bool band = (u > 12.5 && u < 14.5) || (u > 25 && u < 27);
      px[y * size + x] = (edge || band || point) ? 0 : 1;
    }
  px[0] = 0;   // the hot spot itself is the dark tip
  return px;
}

}  // namespace

void PaintIcon(cairo_t* cr, double s) {
  cairo_scale(cr, s / 48.0, s / 48.0);
  // palette board
  cairo_move_to(cr, 24, 3);
  cairo_curve_to(cr, 40, 3, 46, 14, 45, 24);
  cairo_curve_to(cr, 44, 34, 36, 45, 24, 45);
  cairo_curve_to(cr, 10, 45, 3, 35, 3, 24);
  cairo_curve_to(cr, 3, 12, 11, 3, 24, 3);
  cairo_close_path(cr);
  cairo_arc_negative(cr, 31, 34, 4.5, 2 * M_PI, 0);
  SetHex(cr, 0x8A5A2E);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  SetHex(cr, 0xF2C48A);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  const struct { double x, y; uint32_t c; } spots[] = {
      {15, 15, 0xF03E3E}, {26, 11, 0xFCC419}, {36, 18, 0x37B24D}, {13, 28, 0x1C7ED6}};
  for (const auto& p : spots) {
    cairo_arc(cr, p.x, p.y, 5.5, 0, 2 * M_PI);
    SetHex(cr, p.c);
    cairo_fill(cr);
  }
}

bool DrawCursorAndIcon(const std::string& dir) {
  if (!WriteCursor(dir + "/EditCursor.cur", CrayonPixels(), 0, 0)) return false;
  std::vector<IconImage> images;
  for (int size : {16, 32, 48}) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    PaintIcon(cr, size);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    IconImage icon{size, std::vector<uint8_t>(size_t(size) * size * 4)};
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++) {
        uint32_t p = *reinterpret_cast<const uint32_t*>(data + size_t(y) * stride + 4 * x);
        uint8_t a = uint8_t(p >> 24);
        uint8_t* q = &icon.rgba[(size_t(y) * size + x) * 4];
        // cairo stores premultiplied colour; icons want it straight
        for (int c = 0; c < 3; c++) q[c] = a ? uint8_t(std::min(255u, ((p >> (16 - 8 * c)) & 0xFF) * 255u / a)) : 0;
        q[3] = a;
      }
    cairo_surface_destroy(s);
    images.push_back(icon);
  }
  return WriteIcon(dir + "/TNTIcon.ico", images);
}
