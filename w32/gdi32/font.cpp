/*
 * Turns a height, weight and face name into a font whose cell, average width and glyph source are
 * settled at creation, then measures and draws text with it. Byte text is mapped through the ANSI
 * code page to one character per byte and passed to the character functions, so both kinds of text
 * share one measuring and one drawing path. The system font is built on first request and stands
 * in for a handle that yields no font. A font without glyphs keeps a usable cell, but its text
 * measures 0 and draws nothing.
 */
#include "gdi32/font.h"

#include <strings.h>

#include "drv/font_face.h"
#include "kernel32/code_page.h"
#include "kernel32/locale.h"

namespace {

HFONT g_system_font;

// Rounds to nearest with halves going up, for a not negative and b positive: 7 / 2 becomes (14 +
// 2) / 4 = 4.
int round_div(long long a, long long b) { return (int)((a * 2 + b) / (b * 2)); }

// " bold" at the end of a face name asks for the bold file, as the full font name does in Windows.
bool strip_bold_suffix(std::string* family) {
  const char kSuffix[] = " bold";
  size_t n = sizeof kSuffix - 1;
  // The length test comes first, so the pointer never starts before the name. Case is ignored:
  // "Arial Bold" leaves "Arial".
  if (family->size() < n || strcasecmp(family->c_str() + family->size() - n, kSuffix) != 0) return false;
  family->resize(family->size() - n);
  return true;
}

FontObject* make_font(LONG height, LONG weight, const char* face_name) {
  FontObject* font = new FontObject;
  font->height = height;
  font->weight = weight;
  font->face = face_name ? face_name : "";
  std::string family = font->face;
  // The suffix call must stand first: behind a true weight test, || would skip it and "arial bold"
  // would be looked up with its suffix still on.
  font->bold = strip_bold_suffix(&family) || weight >= FW_SEMIBOLD;

  // A first open at any size reads the font's design metrics; the cell follows from them.
  FontFile file;
  FontFace* probe = font_face_open(family.c_str(), font->bold, 16, &file);
  if (!probe) {
    // Without a face the cell is all ascent, so lines still have a height to advance by.
    font->em = height < 0 ? -height : 16;
    font->ascent = font->em;
    font->descent = 0;
    font->ave_width = 0;
    font->glyphs = nullptr;
    return font;
  }
  font_face_close(probe);
  int cell_units = file.win_ascent + file.win_descent;
  if (height < 0) {
    // Character height: the em is -height pixels, the cell what the font's ascent and descent need.
    font->em = -height;
    font->ascent = round_div((long long)file.win_ascent * font->em, file.units_per_em);
    font->descent = round_div((long long)file.win_descent * font->em, file.units_per_em);
  } else {
    // Cell height (0 asks for the default cell of 16 pixels).
    int cell = height ? height : 16;
    // With 2048 units per em, ascent 1854 and descent 434, a cell of 16 gives em 14 and ascent 13.
    // Descent is the remainder, 3, so that rounding cannot make the two miss the requested cell.
    font->em = round_div((long long)cell * file.units_per_em, cell_units);
    font->ascent = round_div((long long)file.win_ascent * cell, cell_units);
    font->descent = cell - font->ascent;
  }
  if (font->em < 1) font->em = 1;
  // This open may settle on a face of a nearby size or fail, so em and the cell stay as computed
  // above and users of glyphs test it for NULL.
  font->glyphs = font_face_open(family.c_str(), font->bold, font->em, &file);
  font->ave_width = round_div((long long)file.ave_width * font->em, file.units_per_em);
  return font;
}

}  // namespace

FontObject::~FontObject() { font_face_close(glyphs); }

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                         DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  // Only height, weight and face name count; the other arguments are ignored. The handle table
  // owns the font from here on.
  return (HFONT)gdi_add(make_font(cHeight, cWeight, pszFaceName));
}

HFONT font_system() {
  if (!g_system_font) {
    // Bold glyphs of 12 pixels in a 16-pixel cell: average width 7, the dialog base units 7 x 16.
    FontObject* font = make_font(-12, FW_BOLD, "arial");
    // Replaces the cell make_font computed; em stays 12, so the internal leading reported for this
    // font is 16 - 12 = 4.
    font->ascent = 13;
    font->descent = 3;
    font->ave_width = 7;
    g_system_font = (HFONT)gdi_add(font);
    gdi_set_stock_font(SYSTEM_FONT, g_system_font);
    gdi_set_stock_font(DEFAULT_GUI_FONT, g_system_font);
  }
  return g_system_font;
}

FontObject* font_from_handle(HFONT hfont) {
  GdiObject* object = hfont ? gdi_object((HGDIOBJ)hfont, GDI_FONT) : nullptr;
  // Also reached when the handle belongs to another kind of object, since gdi_object is asked for
  // a font only.
  if (!object) object = gdi_object((HGDIOBJ)font_system(), GDI_FONT);
  return static_cast<FontObject*>(object);
}

// The glyph of a byte of text, a character of the ANSI code page.
static const GlyphImage& glyph_of(const FontObject* font, unsigned code_page, char ch) {
  // Callers check font->glyphs first. The cast keeps bytes from 0x80 up from turning negative
  // where char is signed.
  return font_face_glyph(font->glyphs, w32_code_page_char(code_page, (unsigned char)ch));
}

int font_max_width(const FontObject* font) {
  int widest = 0;
  unsigned code_page = w32_ansi_code_page();
  if (font->glyphs)
    for (int ch = 32; ch < 256; ch++) {
      int advance = glyph_of(font, code_page, (char)ch).advance;
      if (advance > widest) widest = advance;
    }
  return widest;
}

// The characters of n bytes of text in the ANSI code page.
static std::vector<unsigned> chars_of_text(const char* text, int n) {
  unsigned code_page = w32_ansi_code_page();
  std::vector<unsigned> chars(n);
  for (int i = 0; i < n; i++) chars[i] = w32_code_page_char(code_page, (unsigned char)text[i]);
  return chars;
}

int font_text_width(const FontObject* font, const char* text, int n) {
  // The temporary vector lives until the whole call expression ends, so its data stays valid
  // throughout.
  return font_chars_width(font, chars_of_text(text, n).data(), n);
}

int font_chars_width(const FontObject* font, const unsigned* chars, int n) {
  if (!font->glyphs) return 0;
  int width = 0;
  for (int i = 0; i < n; i++) width += font_face_glyph(font->glyphs, chars[i]).advance;
  return width;
}

void font_draw_text(Dc* dc, const FontObject* font, int x, int y, const char* text, int n, COLORREF color,
                    const RECT* clip) {
  font_draw_chars(dc, font, x, y, chars_of_text(text, n).data(), n, color, clip);
}

void font_draw_chars(Dc* dc, const FontObject* font, int x, int y, const unsigned* chars, int n, COLORREF color,
                     const RECT* clip) {
  if (!font->glyphs || !dc->surface.bits) return;
  uint32_t fg = pixel_from_colorref(color);
  // y is the top of the cell: with y 100 and ascent 13 the baseline is 113, and a glyph with top 9
  // starts at row 104.
  int baseline = y + font->ascent;
  int pen = x;
  // Grows to enclose the glyph boxes, so the DC is notified once per call instead of once per
  // glyph.
  RECT all = {x, y, x, y};
  std::vector<RECT> parts;
  for (int i = 0; i < n; i++) {
    const GlyphImage& g = font_face_glyph(font->glyphs, chars[i]);
    const int gx = pen + g.left, gy = baseline - g.top;  // logical top-left of the glyph's bitmap
    RECT box = {gx, gy, gx + g.width, gy + g.height};
    // Advances before the empty-box test below, so blank or clipped glyphs still take up their
    // room.
    pen += g.pen_advance;
    if (clip) {
      if (box.left < clip->left) box.left = clip->left;
      if (box.top < clip->top) box.top = clip->top;
      if (box.right > clip->right) box.right = clip->right;
      if (box.bottom > clip->bottom) box.bottom = clip->bottom;
    }
    if (box.right <= box.left || box.bottom <= box.top) continue;
    dc_visible_parts(dc, box, &parts);
    for (const RECT& part : parts) {
      for (int sy = part.top; sy < part.bottom; sy++) {
        uint32_t* row = dc->surface.bits + (size_t)sy * dc->surface.stride;
        // Goes from surface row back to glyph row: with origin.y 50 and gy 104, surface row 156 is
        // glyph row 2. It counts from gy, not box.top, because clipping may have moved the box's
        // top down.
        const uint8_t* cov = g.coverage.data() + (size_t)(sy - dc->origin.y - gy) * g.width;
        for (int sx = part.left; sx < part.right; sx++) {
          int a = cov[sx - dc->origin.x - gx];
          if (a == 0) continue;
          uint32_t bg = row[sx];
          uint32_t out = 0;
          for (int shift = 0; shift <= 16; shift += 8) {
            int b = (bg >> shift) & 0xff, f = (fg >> shift) & 0xff;
            // Mixes each channel by coverage, and 127 rounds the division: background 255, text 0
            // and coverage 128 give (255 * 127 + 127) / 255 = 127. Coverage 255 gives exactly the
            // text colour.
            out |= (uint32_t)((b * (255 - a) + f * a + 127) / 255) << shift;
          }
          row[sx] = out;
        }
      }
    }
    if (box.left < all.left) all.left = box.left;
    if (box.top < all.top) all.top = box.top;
    if (box.right > all.right) all.right = box.right;
    if (box.bottom > all.bottom) all.bottom = box.bottom;
  }
  if (all.right > all.left && all.bottom > all.top) {
    RECT surface_rect = {all.left + dc->origin.x, all.top + dc->origin.y, all.right + dc->origin.x,
                         all.bottom + dc->origin.y};
    dc_drawn(dc, surface_rect);
  }
}
