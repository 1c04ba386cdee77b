// Font faces from the glyph table rendered ahead (glyph_table.h), for the program that has no
// FreeType and no font files: the browser's. A size the table lacks takes the nearest one.
#include "gdi32/font.h"
#include "drv/font_face.h"
#include "gdi32/glyph_table.h"
#include "codec/packed_data.h"

#include <stdlib.h>

#include <algorithm>
#include <map>

struct FontFace {
  const GlyphTableFace* table;
  const std::vector<uint8_t>* coverage;
  std::map<unsigned, GlyphImage> glyphs;  // by code point, made when first asked for
};

FontFace* font_face_open(const char*, bool bold, int em, FontFile* file) {
  const GlyphTableFace* best = nullptr;
  for (int i = 0; i < glyph_table_face_count; ++i) {
    const GlyphTableFace& face = glyph_table_faces[i];
    if (face.bold == bold && (!best || abs(face.em - em) < abs(best->em - em))) best = &face;
  }
  if (!best) return nullptr;
  // Each face's coverage is unpacked once and kept; an empty block (damaged) draws no text.
  static std::map<const GlyphTableFace*, std::vector<uint8_t>> unpacked;
  auto found = unpacked.find(best);
  if (found == unpacked.end()) {
    std::vector<PlaneSize> planes;
    for (int i = 0; i < best->count; ++i) planes.push_back(PlaneSize{best->glyphs[i].width, best->glyphs[i].height});
    found = unpacked.emplace(best, std::vector<uint8_t>()).first;
    if (!unpack_planes(best->coverage, best->coverage_size, planes, &found->second)) found->second.clear();
  }
  file->units_per_em = best->units_per_em;
  file->win_ascent = best->win_ascent;
  file->win_descent = best->win_descent;
  file->ave_width = best->ave_width;
  FontFace* face = new FontFace();
  face->table = best;
  face->coverage = &found->second;
  return face;
}

void font_face_close(FontFace* face) { delete face; }

const GlyphImage& font_face_glyph(FontFace* face, unsigned ch) {
  auto made = face->glyphs.find(ch);
  if (made != face->glyphs.end()) return made->second;
  GlyphImage& image = face->glyphs[ch];
  const uint32_t* end = face->table->chars + face->table->count;
  const uint32_t* at = std::lower_bound(face->table->chars, end, ch);
  if (at == end || *at != ch) {  // not in the table: no width, nothing drawn
    image = GlyphImage{0, 0, 0, 0, 0, 0, std::vector<uint8_t>()};
    return image;
  }
  const GlyphRecord& g = face->table->glyphs[at - face->table->chars];
  size_t size = (size_t)g.width * g.height;
  image = GlyphImage{g.advance, g.pen_advance, g.left, g.top, g.width, g.height, std::vector<uint8_t>()};
  if (g.offset + size <= face->coverage->size()) {
    const uint8_t* coverage = face->coverage->data() + g.offset;
    image.coverage.assign(coverage, coverage + size);
  } else {
    image.width = image.height = 0;
  }
  return image;
}
