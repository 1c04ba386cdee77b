// Writes the glyph table (w32/gdi32/glyph_table.h) of Liberation Sans regular and bold at the pixel sizes
// given, as C++ source, each face's coverage packed: glyph_table <output.cpp> <first> <last> <em>...
// Characters first..last have their pictures; every other keeps its measures and draws nothing.
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "gdi32/font.h"
#include "gdi32/font_face.h"
#include "kernel32/packed_data.h"

namespace {
void write_bytes(FILE* out, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) fprintf(out, "%s%u,", i % 32 == 0 ? "\n" : "", bytes[i]);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: glyph_table <output.cpp> <first> <last> <em>...\n");
    return 2;
  }
  int first = atoi(argv[2]), last = atoi(argv[3]);
  FILE* out = fopen(argv[1], "w");
  if (!out) return 1;
  fprintf(out, "// Written by glyph_table; do not edit.\n#include \"gdi32/glyph_table.h\"\n\nnamespace {\n");
  std::string faces;
  int count = 0;
  for (int bold = 0; bold < 2; ++bold) {
    for (int i = 4; i < argc; ++i) {
      int em = atoi(argv[i]);
      FontFile file;
      FontFace* face = font_face_open("arial", bold != 0, em, &file);
      if (!face) {
        fprintf(stderr, "glyph_table: Liberation Sans is not installed\n");
        return 1;
      }
      std::vector<uint8_t> coverage;
      std::vector<PlaneSize> planes;
      fprintf(out, "const GlyphRecord glyphs%d[256] = {\n", count);
      for (int ch = 0; ch < 256; ++ch) {
        GlyphImage g = font_face_glyph(face, (unsigned char)ch);
        if (ch < first || ch > last) {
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
      snprintf(line, sizeof line, "    {%s, %d, %d, %d, %d, %d, glyphs%d, coverage%d, %zu},\n", bold ? "true" : "false",
               em, file.units_per_em, file.win_ascent, file.win_descent, file.ave_width, count, count, packed.size());
      faces += line;
      ++count;
    }
  }
  fprintf(out, "}  // namespace\n\nextern const GlyphTableFace glyph_table_faces[] = {\n%s};\n", faces.c_str());
  fprintf(out, "extern const int glyph_table_face_count = %d;\n", count);
  return fclose(out) == 0 ? 0 : 1;
}
