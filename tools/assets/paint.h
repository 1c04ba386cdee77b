// Drawing with cairo for the picture generators: an RGB canvas, rounded shapes, soft shadows,
// lettering in the beginner readers' face Andika, and the raised button face.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "asset_files.h"

struct Canvas {
  int width, height;
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas(int width, int height, uint32_t background);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  std::vector<Rgb> Pixels();
  // The canvas as an 8-bit image, forced colours kept exact; written to dir/name.bmp.
  bool SaveBmp(const std::string& dir, const std::string& name, const std::vector<Rgb>& forced = {});
  // While set, SaveBmp takes the palette of the bitmap of the same name in this folder where
  // there is one (a translation of a picture keeps its colour numbers, and packs as a difference).
  static std::string paletteDir;
};

Rgb HexRgb(uint32_t hex);
void SetHex(cairo_t* cr, uint32_t hex, double alpha = 1);
// hex scaled towards black (factor < 1) or white (factor > 1).
uint32_t Shade(uint32_t hex, double factor);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A hill filled down to the bottom edge: its top runs from (0, y0) to (width, y1) along a curve
// through the control points (c1x, c1y) and (c2x, c2y).
void FillHill(cairo_t* cr, double width, double bottom, double y0, double c1x, double c1y, double c2x, double c2y,
              double y1, uint32_t hex);
// A soft shadow under a rounded rectangle, offset by (dx, dy).
void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double dx, double dy,
                double alpha);

enum TextAlign { ALIGN_LEFT, ALIGN_CENTER };
// Text whose visual centre is at (x, cy) (x is the left edge for ALIGN_LEFT).
void DrawText(cairo_t* cr, const std::string& text, double x, double cy, double size, bool bold,
              uint32_t colour, TextAlign align = ALIGN_CENTER, double outline = 0, uint32_t outlineColour = 0);
// Largest size not above maxSize at which text fits in maxWidth.
double FitTextSize(cairo_t* cr, const std::string& text, double maxWidth, double maxSize, bool bold);

// A raised rounded button on the ground colour: the face in faceColour with a light top and
// a soft shadow. Pressed: shifted 2 px down-right, a little darker, no shadow. Returns the
// face rectangle's offset so the caller draws its label at (ox, oy) + local coordinates.
struct ButtonFace {
  double ox, oy, w, h;
};
ButtonFace DrawButton(cairo_t* cr, int width, int height, uint32_t ground, uint32_t faceColour, bool pressed);

// A label set in a box: one line at the largest size up to maxSize that fits the width; where
// that is below minSize, two lines (broken at a space or after a hyphen) if they fit larger.
// fits is false when neither reaches minSize: the label needs a shorter word.
struct LabelLayout {
  std::vector<std::string> lines;
  double size;
  bool fits;
};
LabelLayout FitLabel(cairo_t* cr, const std::string& text, double maxWidth, double maxHeight, double maxSize,
                     double minSize, bool bold);
// The layout's lines one under the other, their middle at cy (x as for DrawText).
void DrawLabel(cairo_t* cr, const LabelLayout& label, double x, double cy, bool bold, uint32_t colour,
               TextAlign align = ALIGN_CENTER, double outline = 0, uint32_t outlineColour = 0);
