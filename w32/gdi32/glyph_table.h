// The glyphs of the fonts, rendered ahead by the native build's FreeType (tools/glyphs) for a
// program that has no font files of its own: the browser's.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct GlyphRecord {
  int16_t advance, pen_advance;
  int16_t left, top;
  uint16_t width, height;
  uint32_t offset;  // of its coverage bytes in the face's unpacked block, width x height
};

struct GlyphTableFace {
  bool bold;
  int em;
  int units_per_em, win_ascent, win_descent, ave_width;
  const GlyphRecord* glyphs;  // 256, by Latin-1 code
  const uint8_t* coverage;    // the glyphs' planes in code order, packed (kernel32/packed_data.h)
  size_t coverage_size;
};

extern const GlyphTableFace glyph_table_faces[];
extern const int glyph_table_face_count;
