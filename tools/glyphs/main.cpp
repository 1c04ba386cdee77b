// Writes the glyph table (w32/gdi32/glyph_table.h) of Liberation Sans regular and bold at the pixel sizes
// given, as C++ source, each face's coverage packed:
//   glyph_table <output.cpp> <first> <last> <tables folder> <em>...
// The table has Latin-1 and every other character of the code pages 1252 and 1250, so that any
// byte of text measures. Characters first..last and the letters of the translation tables
// (<tables folder>/*.tsv) have their pictures; every other keeps its measures and draws nothing.
#include <stdio.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "gdi32/font.h"
#include "drv/font_face.h"
#include "kernel32/code_page.h"
#include "codec/packed_data.h"
#include "lang_table.h"

namespace {
void write_bytes(FILE* out, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) fprintf(out, "%s%u,", i % 32 == 0 ? "\n" : "", bytes[i]);
}

// The letters outside ASCII of every language's texts.
bool table_letters(const std::string& dir, std::set<unsigned>* letters) {
  for (const Language& language : Languages) {
    LangTable table;
    std::string error;
    if (!ReadLangTable(dir, language.code, &table, &error)) {
      fprintf(stderr, "glyph_table: %s\n", error.c_str());
      return false;
    }
    for (const LangEntry& e : table.entries) {
      std::vector<unsigned> chars;
      Utf8CodePoints(e.text, &chars);
      for (unsigned c : chars)
        if (c >= 0x80) letters->insert(c);
    }
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: glyph_table <output.cpp> <first> <last> <tables folder> <em>...\n");
    return 2;
  }
  unsigned first = (unsigned)atoi(argv[2]), last = (unsigned)atoi(argv[3]);
  std::set<unsigned> drawn;
  if (!table_letters(argv[4], &drawn)) return 1;
  for (unsigned c = first; c <= last; ++c) drawn.insert(c);
  std::set<unsigned> chars;
  for (unsigned c = 0; c < 256; ++c) chars.insert(c);
  for (unsigned page : {CP_WEST_EUROPE, CP_CENTRAL_EUROPE})
    for (unsigned b = 0x80; b < 0x100; ++b)
      if (unsigned c = w32_code_page_char(page, (unsigned char)b)) chars.insert(c);
  FILE* out = fopen(argv[1], "w");
  if (!out) return 1;
  fprintf(out, "// Written by glyph_table; do not edit.\n#include \"gdi32/glyph_table.h\"\n\nnamespace {\n");
  fprintf(out, "const uint32_t chars[%zu] = {", chars.size());
  for (unsigned c : chars) fprintf(out, "%u,", c);
  fprintf(out, "};\n");
  std::string faces;
  int count = 0;
  for (int bold = 0; bold < 2; ++bold) {
    for (int i = 5; i < argc; ++i) {
      int em = atoi(argv[i]);
      FontFile file;
      FontFace* face = font_face_open("arial", bold != 0, em, &file);
      if (!face) {
        fprintf(stderr, "glyph_table: Liberation Sans is not installed\n");
        return 1;
      }
      std::vector<uint8_t> coverage;
      std::vector<PlaneSize> planes;
      fprintf(out, "const GlyphRecord glyphs%d[%zu] = {\n", count, chars.size());
      for (unsigned ch : chars) {
        GlyphImage g = font_face_glyph(face, ch);
        if (!drawn.count(ch)) {
          g.width = g.height = 0;
          g.coverage.clear();
        }
        fprintf(out, "{%d,%d,%d,%d,%d,%d,%zu},", g.advance, g.pen_advance, g.left, g.top, g.width, g.height,
                coverage.size());
        coverage.insert(coverage.end(), g.coverage.begin(), g.coverage.end());
        planes.push_back(PlaneSize{g.width, g.height});
      }
      std::vector<uint8_t> packed = pack_planes(coverage, planes);
      fprintf(out, "};\nconst uint8_t coverage%d[] = {", count);
      write_bytes(out, packed);
      fprintf(out, "0};\n");
      font_face_close(face);
      char line[200];
      snprintf(line, sizeof line, "    {%s, %d, %d, %d, %d, %d, %zu, chars, glyphs%d, coverage%d, %zu},\n",
               bold ? "true" : "false", em, file.units_per_em, file.win_ascent, file.win_descent, file.ave_width,
               chars.size(), count, count, packed.size());
      faces += line;
      ++count;
    }
  }
  fprintf(out, "}  // namespace\n\nextern const GlyphTableFace glyph_table_faces[] = {\n%s};\n", faces.c_str());
  fprintf(out, "extern const int glyph_table_face_count = %d;\n", count);
  return fclose(out) == 0 ? 0 : 1;
}
