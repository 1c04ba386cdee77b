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
  int count;
  const uint32_t* chars;      // the code points it has, ascending: Latin-1 and both code pages' others
  const GlyphRecord* glyphs;  // one per char
  const uint8_t* coverage;    // the glyphs' planes in chars' order, packed (codec/packed_data.h)
  size_t coverage_size;
};

extern const GlyphTableFace glyph_table_faces[];
extern const int glyph_table_face_count;
