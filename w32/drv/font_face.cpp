#include "drv/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_GASP_H

#include <strings.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

struct FontFace {
  FT_Face ft;
  bool gray;  // anti-aliased at this size
  std::map<unsigned, std::unique_ptr<GlyphImage>> glyphs;  // by code point
};

namespace {

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// Liberation Sans regular and bold where Debian's fonts-liberation puts them: opened directly,
// without fontconfig reading every font configuration and cache first.
const char* const LIBERATION_SANS_FILES[2] = {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                              "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};

// The known file of Liberation Sans, else the file fontconfig gives for a family and weight;
// "arial" (the only family the system asks for) and unknown families end at Liberation Sans.
std::string find_file(const char* family, bool bold) {
  static std::map<std::string, std::string> found;
  std::string fam = (!family || !*family || strcasecmp(family, "arial") == 0) ? "Liberation Sans" : family;
  std::string key = fam + (bold ? ":bold" : ":regular");
  auto it = found.find(key);
  if (it != found.end()) return it->second;
  std::string path;
  const char* known = LIBERATION_SANS_FILES[bold ? 1 : 0];
  if (strcasecmp(fam.c_str(), "Liberation Sans") == 0 && access(known, R_OK) == 0) {
    path = known;
  } else if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)fam.c_str());
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)"Liberation Sans");
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = (const char*)file;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  found[key] = path;
  return path;
}

}  // namespace

FontFace* font_face_open(const char* family, bool bold, int em, FontFile* file) {
  std::string path = find_file(family, bold);
  if (path.empty() || !library()) return nullptr;
  FT_Face ft;
  if (FT_New_Face(library(), path.c_str(), 0, &ft) != 0) return nullptr;
  FT_Set_Pixel_Sizes(ft, 0, em < 1 ? 1 : em);
  file->units_per_em = ft->units_per_EM ? ft->units_per_EM : 2048;
  const TT_OS2* os2 = (const TT_OS2*)FT_Get_Sfnt_Table(ft, FT_SFNT_OS2);
  if (os2) {
    file->win_ascent = os2->usWinAscent;
    file->win_descent = os2->usWinDescent;
    file->ave_width = os2->xAvgCharWidth;
  } else {
    file->win_ascent = ft->ascender;
    file->win_descent = -ft->descender;
    file->ave_width = file->units_per_em / 2;
  }
  FontFace* face = new FontFace;
  face->ft = ft;
  FT_Int gasp = FT_Get_Gasp(ft, (FT_UInt)(em < 1 ? 1 : em));
  face->gray = gasp != FT_GASP_NO_TABLE && (gasp & FT_GASP_DO_GRAY);
  return face;
}

void font_face_close(FontFace* face) {
  if (!face) return;
  FT_Done_Face(face->ft);
  delete face;
}

const GlyphImage& font_face_glyph(FontFace* face, unsigned ch) {
  std::unique_ptr<GlyphImage>& slot = face->glyphs[ch];
  if (slot) return *slot;
  slot.reset(new GlyphImage{0, 0, 0, 0, 0, 0, {}});
  // Text is measured with the advances of the default hinting; it is drawn as the font's gasp table asks for its size, anti-aliased or in
  // monochrome hinting, each glyph after the other by its own advance (what Wine shows).
  if (FT_Load_Char(face->ft, ch, FT_LOAD_DEFAULT) == 0)
    slot->advance = (int)((face->ft->glyph->advance.x + 32) >> 6);
  FT_Int32 render = face->gray ? FT_LOAD_DEFAULT | FT_LOAD_RENDER : FT_LOAD_TARGET_MONO | FT_LOAD_RENDER;
  if (FT_Load_Char(face->ft, ch, render) == 0) {
    FT_GlyphSlot g = face->ft->glyph;
    slot->pen_advance = (int)((g->advance.x + 32) >> 6);
    slot->left = g->bitmap_left;
    slot->top = g->bitmap_top;
    slot->width = (int)g->bitmap.width;
    slot->height = (int)g->bitmap.rows;
    slot->coverage.resize((size_t)slot->width * slot->height);
    for (int row = 0; row < slot->height; row++) {
      const unsigned char* src = g->bitmap.buffer + row * g->bitmap.pitch;
      for (int col = 0; col < slot->width; col++) {
        slot->coverage[(size_t)row * slot->width + col] =
            g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255 : src[col];
      }
    }
  }
  return *slot;
}
