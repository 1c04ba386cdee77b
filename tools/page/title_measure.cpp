// The tool's measure of a page's own title: the plate's plain face is Arial at 11 pixels, drawn
// natively with Liberation Sans, whose letters are as wide as Arial's.
#include <cairo.h>

#include <cmath>
#include <string>

#include "page_tool.h"

namespace {
const double TITLE_EM = 11;  // pixels: the plate's 8-point font
}

int TitleWidthOnStrip(const WCHAR* title) {
  std::string utf8 = Utf8OfWide(title);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, TITLE_EM);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, utf8.c_str(), &extents);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return int(std::ceil(extents.x_advance));
}
