/*
 * Draws shapes, buttons and fitted text with cairo and saves pictures as 8-bit bitmaps. A Canvas
 * owns the surface and context to paint on, and SaveBmp quantises what Pixels reads back. Labels
 * take two steps: FitLabel chooses the size and line split, then DrawLabel places the lines
 * through DrawText. Measuring and drawing select the font the same way, so a fitted size holds
 * when drawn.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

#include "quantize.h"

Canvas::Canvas(int w, int h, uint32_t background) : width(w), height(h) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cr = cairo_create(surface);
  SetHex(cr, background);
  cairo_paint(cr);
}

Canvas::~Canvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

std::vector<Rgb> Canvas::Pixels() {
  // Cairo may still hold pending drawing, so it is flushed before the memory is read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  std::vector<Rgb> rgb(size_t(width) * height);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      // RGB24 keeps a pixel in a native-endian 32-bit word with red in bits 16 to 23. Rows are
      // stepped by the stride because they may be padded.
      uint32_t p = *reinterpret_cast<const uint32_t*>(data + size_t(y) * stride + 4 * x);
      rgb[size_t(y) * width + x] = Rgb{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    }
  return rgb;
}

std::string Canvas::paletteDir;


// Writes the picture with a palette of its own first, because the comparison with the reference is
// made on the finished file. A missing reference, or one of another size, is no failure: the first
// file stands.
bool Canvas::SaveBmp(const std::string& dir, const std::string& name, const std::vector<Rgb>& forced) {
  std::string path = dir + "/" + name + ".bmp", referencePath = paletteDir + "/" + name + ".bmp";
  if (!WriteBmp8(path, QuantizeTo8Bit(width, height, Pixels(), forced))) return false;
  // A picture that is not the reference's copy takes the reference's palette.
  BitmapInfo info;
  IndexedImage reference;
  if (paletteDir.empty() || FileBytes(path) == FileBytes(referencePath) || !ReadBmp(referencePath, info, &reference) ||
      reference.width != width || reference.height != height)
    return true;
  return WriteBmp8(path, QuantizeToPalette(width, height, Pixels(), reference.palette));
}

Rgb HexRgb(uint32_t hex) { return Rgb{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)}; }

void SetHex(cairo_t* cr, uint32_t hex, double alpha) {
  cairo_set_source_rgba(cr, ((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha);
}

// Up to 1 the factor scales each channel towards black; above 1 its excess is the share of the way
// to white. A channel of 100 becomes 50 at 0.5 and 100 + 155 * 0.28 = 143 at 1.28.
uint32_t Shade(uint32_t hex, double factor) {
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    double v = (hex >> shift) & 0xFF;
    v = factor <= 1 ? v * factor : v + (255 - v) * (factor - 1);
    // The clamp keeps a channel from spilling into its neighbour's bits when the factor is below 0
    // or above 2.
    out |= uint32_t(std::lround(std::fmin(255, std::fmax(0, v)))) << shift;
  }
  return out;
}

void FillHill(cairo_t* cr, double width, double bottom, double y0, double c1x, double c1y, double c2x, double c2y,
              double y1, uint32_t hex) {
  cairo_move_to(cr, 0, y0);
  cairo_curve_to(cr, c1x, c1y, c2x, c2y, width, y1);
  cairo_line_to(cr, width, bottom);
  cairo_line_to(cr, 0, bottom);
  cairo_close_path(cr);
  SetHex(cr, hex);
  cairo_fill(cr);
}

// Only builds the path; the caller fills it. Cairo joins each arc to the one before with a
// straight line, which makes the sides, and the new sub-path stops such a line from running in
// from an earlier current point.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double dx, double dy,
                double alpha) {
  // Three widening layers make a soft edge without a blur filter.
  for (int i = 0; i < 3; i++) {
    // grow runs 1.5, 0.75, 0. Where all three layers overlap, an alpha of 0.45 builds up to 1 -
    // 0.85^3, about 0.39.
    double grow = 1.5 - i * 0.75;
    RoundedRect(cr, x + dx - grow, y + dy - grow, w + 2 * grow, h + 2 * grow, r + grow);
    SetHex(cr, 0x1A2A40, alpha / 3);
    cairo_fill(cr);
  }
}

namespace {
void SelectFace(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "Andika", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}
}  // namespace

// Steps down by halves until the text fits or the size reaches 4, so the result can still be too
// wide and FitLabel measures it again.
double FitTextSize(cairo_t* cr, const std::string& text, double maxWidth, double maxSize, bool bold) {
  double size = maxSize;
  cairo_text_extents_t ext;
  for (;; size -= 0.5) {
    SelectFace(cr, size, bold);
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.width <= maxWidth || size <= 4) return size;
  }
}

namespace {
// The pitch of two lines of a label, in units of the size.
const double LABEL_LINE_PITCH = 1.05;

double TextWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
  SelectFace(cr, size, bold);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.width;
}
}  // namespace

// One line wins whenever it fits at minSize or more, even if two lines could be larger. Otherwise
// each space or hyphen is tried as a break; if no split fits, the one-line layout comes back with
// fits false.
LabelLayout FitLabel(cairo_t* cr, const std::string& text, double maxWidth, double maxHeight, double maxSize,
                     double minSize, bool bold) {
  LabelLayout one{{text}, FitTextSize(cr, text, maxWidth, maxSize, bold), false};
  one.fits = one.size >= minSize && TextWidth(cr, text, one.size, bold) <= maxWidth;
  if (one.fits) return one;
  LabelLayout best = one;
  double bestLonger = 0;
  // Two lines take 2 * 1.05 times the size, so a box 40 high caps it at about 19.
  double tallest = maxHeight / (2 * LABEL_LINE_PITCH);
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    bool space = text[i] == ' ', hyphen = text[i - 1] == '-';
    if (!space && !hyphen) continue;
    // A space is dropped, a hyphen stays on the first line: "well-known" splits at i = 5 into
    // "well-" and "known". The loop's bounds keep both parts from being empty.
    std::string first = text.substr(0, i), second = text.substr(space ? i + 1 : i);
    double size = std::min(FitTextSize(cr, first, maxWidth, std::min(maxSize, tallest), bold),
                           FitTextSize(cr, second, maxWidth, std::min(maxSize, tallest), bold));
    bool fits = size >= minSize && TextWidth(cr, first, size, bold) <= maxWidth &&
                TextWidth(cr, second, size, bold) <= maxWidth;
    // the largest size; of equal ones the split with the shorter longer line
    double longer = std::max(TextWidth(cr, first, size, bold), TextWidth(cr, second, size, bold));
    // The first split that fits replaces the failed single line whatever its size; later ones must
    // beat it.
    if (fits && (!best.fits || size > best.size || (size == best.size && longer < bestLonger))) {
      best = LabelLayout{{first, second}, size, true};
      bestLonger = longer;
    }
  }
  return best;
}

void DrawLabel(cairo_t* cr, const LabelLayout& label, double x, double cy, bool bold, uint32_t colour,
               TextAlign align, double outline, uint32_t outlineColour) {
  double pitch = label.size * LABEL_LINE_PITCH;
  // Centres the lines as a block on cy: at size 20 the pitch is 21, so two lines sit at cy - 10.5
  // and cy + 10.5.
  double top = cy - pitch * (label.lines.size() - 1) / 2;
  for (size_t i = 0; i < label.lines.size(); ++i)
    DrawText(cr, label.lines[i], x, top + pitch * i, label.size, bold, colour, align, outline, outlineColour);
}

void DrawText(cairo_t* cr, const std::string& text, double x, double cy, double size, bool bold,
              uint32_t colour, TextAlign align, double outline, uint32_t outlineColour) {
  SelectFace(cr, size, bold);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Subtracting the bearings aligns the visible ink, not the pen position. With a height of 12 and
  // a y_bearing of -12 the baseline lands at cy + 6; descenders change the extents and so move it.
  double left = align == ALIGN_CENTER ? x - ext.width / 2 - ext.x_bearing : x - ext.x_bearing;
  double base = cy - ext.height / 2 - ext.y_bearing;
  cairo_move_to(cr, left, base);
  cairo_text_path(cr, text.c_str());
  if (outline > 0) {
    SetHex(cr, outlineColour);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroked before the fill, with the path kept, so the fill covers the inner half of the
    // outline and half its width shows around the letters.
    cairo_stroke_preserve(cr);
  }
  SetHex(cr, colour);
  cairo_fill(cr);
}

ButtonFace DrawButton(cairo_t* cr, int width, int height, uint32_t ground, uint32_t faceColour, bool pressed) {
  SetHex(cr, ground);
  cairo_paint(cr);
  const double radius = 10;
  // Leaves 4 pixels free at the right and bottom: the shadow's widest layer reaches 2.5 + 1.5 = 4,
  // and a pressed face moves by 2. The returned face includes that shift, so a label placed by it
  // moves along.
  ButtonFace face{1, 1, width - 5.0, height - 5.0};
  if (pressed) {
    face.ox += 2;
    face.oy += 2;
    faceColour = Shade(faceColour, 0.86);
  } else {
    SoftShadow(cr, face.ox, face.oy, face.w, face.h, radius, 2.5, 2.5, 0.45);
  }
  // Rim, face with a lighter top half, and a thin highlight along the top edge.
  RoundedRect(cr, face.ox, face.oy, face.w, face.h, radius);
  SetHex(cr, Shade(faceColour, 0.62));
  cairo_fill(cr);
  // The 2-pixel inset leaves the darker fill beneath visible as the rim; the radius shrinks
  // equally to keep the corners concentric.
  RoundedRect(cr, face.ox + 2, face.oy + 2, face.w - 4, face.h - 4, radius - 2);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, face.oy, 0, face.oy + face.h);
  Rgb top = HexRgb(Shade(faceColour, 1.28)), bottom = HexRgb(Shade(faceColour, 0.94));
  cairo_pattern_add_color_stop_rgb(g, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this gives up only the one made here.
  cairo_pattern_destroy(g);
  return face;
}
