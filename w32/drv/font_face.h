// The faces behind gdi32's fonts, a backend chosen at link time: natively FreeType faces found
// through fontconfig (drv/font_face.cpp), in the browser the glyph table rendered ahead
// (gdi32/font_face_table.cpp). Glyph advances and coverage.
#pragma once

#include <stdint.h>

#include <vector>

struct FontFace;  // one face at one pixel size

struct FontFile {
  int units_per_em;
  int win_ascent;   // OS/2 usWinAscent / usWinDescent, in font units
  int win_descent;
  int ave_width;    // OS/2 xAvgCharWidth
};

struct GlyphImage {
  int advance;       // whole pixels, for measuring
  int pen_advance;   // whole pixels, for drawing
  int left, top;     // bitmap offset from the pen position on the baseline (top: upwards)
  int width, height;
  std::vector<uint8_t> coverage;  // width x height, 0..255
};

// Loads the Liberation Sans file (bold or regular) for a family; NULL when none is found.
FontFace* font_face_open(const char* family, bool bold, int em, FontFile* file);
void font_face_close(FontFace* face);
// The glyph of a Unicode character, cached per face.
const GlyphImage& font_face_glyph(FontFace* face, unsigned code_point);
