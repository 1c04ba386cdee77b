// Font faces from the glyph table rendered ahead (glyph_table.h), for the program that has no
// FreeType and no font files: the browser's. A size the table lacks takes the nearest one.
#include "gdi32/font.h"
#include "gdi32/font_face.h"
#include "gdi32/glyph_table.h"

#include <stdlib.h>

struct FontFace {
  const GlyphTableFace* table;
  GlyphImage glyphs[256];
  bool made[256];
};

FontFace* font_face_open(const char*, bool bold, int em, FontFile* file) {
  const GlyphTableFace* best = nullptr;
  for (int i = 0; i < glyph_table_face_count; ++i) {
    const GlyphTableFace& face = glyph_table_faces[i];
    if (face.bold == bold && (!best || abs(face.em - em) < abs(best->em - em))) best = &face;
  }
  if (!best) return nullptr;
  file->units_per_em = best->units_per_em;
  file->win_ascent = best->win_ascent;
  file->win_descent = best->win_descent;
  file->ave_width = best->ave_width;
  FontFace* face = new FontFace();
  face->table = best;
  return face;
}

void font_face_close(FontFace* face) { delete face; }

const GlyphImage& font_face_glyph(FontFace* face, unsigned char ch) {
  GlyphImage& image = face->glyphs[ch];
  if (face->made[ch]) return image;
  const GlyphRecord& g = face->table->glyphs[ch];
  const uint8_t* coverage = face->table->coverage + g.offset;
  image = GlyphImage{g.advance, g.pen_advance, g.left, g.top, g.width, g.height,
                     std::vector<uint8_t>(coverage, coverage + (size_t)g.width * g.height)};
  face->made[ch] = true;
  return image;
}
