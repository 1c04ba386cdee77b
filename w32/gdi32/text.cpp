// TextOutA/W, GetTextExtentPoint32A/W, GetTextMetricsA and DrawTextA over the fonts of font.cpp.
#include "gdi32/text.h"

#include <string.h>

namespace {

// A negative count means the text ends at its NUL.
int text_length(LPCSTR text, int n) { return n < 0 ? (int)strlen(text) : n; }

// Paints in the DC's bk_color whatever bk_mode says; the caller decides whether a background is
// wanted. Each visible part is reported to the DC separately.
void fill_cell(Dc* dc, const RECT& logical, const RECT* clip) {
  RECT r = logical;
  if (clip) {
    if (r.left < clip->left) r.left = clip->left;
    if (r.top < clip->top) r.top = clip->top;
    if (r.right > clip->right) r.right = clip->right;
    if (r.bottom > clip->bottom) r.bottom = clip->bottom;
  }
  if (r.right <= r.left || r.bottom <= r.top) return;
  std::vector<RECT> parts;
  dc_visible_parts(dc, r, &parts);
  uint32_t pixel = pixel_from_colorref(dc->bk_color);
  for (const RECT& part : parts) {
    for (int y = part.top; y < part.bottom; y++) {
      uint32_t* row = dc->surface.bits + (size_t)y * dc->surface.stride;
      for (int x = part.left; x < part.right; x++) row[x] = pixel;
    }
    dc_drawn(dc, part);
  }
}

// One line at (x, y): the background cell in OPAQUE mode, the glyphs, the prefix underline.
void draw_line(Dc* dc, const FontObject* font, int x, int y, const TextLine& line, const RECT* clip) {
  int cell = font->ascent + font->descent;
  // The background must go first: the glyphs' edges are blended with the pixels already there, and
  // a later fill would erase them.
  if (dc->bk_mode == OPAQUE) fill_cell(dc, RECT{x, y, x + line.width, y + cell}, clip);
  font_draw_text(dc, font, x, y, line.text.data(), (int)line.text.size(), dc->text_color, clip);
  // underline indexes the text after its marks were removed; 0 is the first character, -1 means
  // none.
  if (line.underline >= 0) {
    int ux = x + font_text_width(font, line.text.data(), line.underline);
    int uw = font_text_width(font, line.text.data() + line.underline, 1);
    // One pixel row stays free under the baseline: with y 100 and ascent 13 the underline is row
    // 114.
    int uy = y + font->ascent + 1;
    COLORREF saved = dc->bk_color;
    // fill_cell takes its colour from the DC, so the text colour is lent to bk_color for the call
    // and must be put back afterwards.
    dc->bk_color = dc->text_color;
    fill_cell(dc, RECT{ux, uy, ux + uw, uy + 1}, clip);
    dc->bk_color = saved;
  }
}

// Takes the prefix marks out of one line.
TextLine plain_line(const FontObject* font, const std::string& raw, bool prefixes) {
  TextLine line{std::string(), -1, 0};
  for (size_t i = 0; i < raw.size(); i++) {
    // "&&" yields one '&', a single '&' marks the next character, and one at the end is dropped.
    // "Save && E&xit" becomes "Save & Exit" with underline 8. When several characters are marked,
    // the last one wins.
    if (prefixes && raw[i] == '&') {
      if (i + 1 < raw.size() && raw[i + 1] == '&') {
        line.text.push_back('&');
        i++;
      } else if (i + 1 < raw.size()) {
        line.underline = (int)line.text.size();
      }
      continue;
    }
    line.text.push_back(raw[i]);
  }
  // Measured after the marks are gone, so they add no width.
  line.width = font_text_width(font, line.text.data(), (int)line.text.size());
  return line;
}

}  // namespace

void text_layout(const FontObject* font, const char* text, int n, int width, UINT format,
                 std::vector<TextLine>* lines) {
  lines->clear();
  bool prefixes = !(format & DT_NOPREFIX);
  // Starting with one paragraph means that empty text still lays out as one empty line.
  std::vector<std::string> paragraphs(1);
  for (int i = 0; i < n; i++) {
    char c = text[i];
    // CR, LF and CR LF each end a paragraph, so "a\r\n\r\nb" gives three, the middle one empty.
    // With DT_SINGLELINE these bytes stay in the text as characters.
    if (!(format & DT_SINGLELINE) && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') i++;
      paragraphs.emplace_back();
    } else {
      paragraphs.back().push_back(c);
    }
  }
  for (const std::string& paragraph : paragraphs) {
    if (!(format & DT_WORDBREAK)) {
      lines->push_back(plain_line(font, paragraph, prefixes));
      continue;
    }
    // Words are kept whole: a word wider than the line stands on a line of its own.
    std::string current;
    size_t pos = 0;
    bool any = false;
    // The <= lets an empty paragraph pass through once, and gives a paragraph ending in a space a
    // final empty word, which keeps that space.
    while (pos <= paragraph.size()) {
      size_t end = paragraph.find(' ', pos);
      if (end == std::string::npos) end = paragraph.size();
      std::string word = paragraph.substr(pos, end - pos);
      std::string candidate = current.empty() ? word : current + " " + word;
      // Measured through plain_line so that prefix marks don't count. With width 50, words of 20
      // and a space of 5, two words fit at 45; a third would make 70, so it starts a new line. A
      // candidate exactly as wide as the line still fits.
      if (!current.empty() && plain_line(font, candidate, prefixes).width > width) {
        lines->push_back(plain_line(font, current, prefixes));
        current = word;
      } else {
        current = candidate;
      }
      any = true;
      pos = end + 1;
    }
    // The last line is still held in current when the words run out.
    if (any) lines->push_back(plain_line(font, current, prefixes));
  }
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  Dc* dc = gdi_dc(hdc);
  if (!dc || !lpString || c < 0) return FALSE;
  const FontObject* font = font_from_handle(dc->font);
  // Marks are not interpreted here: '&' is drawn as it is and nothing is underlined. The count
  // rules, so no NUL is needed.
  TextLine line{std::string(lpString, c), -1, font_text_width(font, lpString, c)};
  draw_line(dc, font, x, y, line, nullptr);
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  Dc* dc = gdi_dc(hdc);
  // A NULL string is accepted with a count of 0, since no byte is then read.
  if (!dc || !psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
  const FontObject* font = font_from_handle(dc->font);
  // No text has no height either, as Wine answers.
  psizl->cx = font_text_width(font, lpString, c);
  psizl->cy = c ? font->ascent + font->descent : 0;
  return TRUE;
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  Dc* dc = gdi_dc(hdc);
  if (!dc || !lpString || c < 0) return FALSE;
  const FontObject* font = font_from_handle(dc->font);
  // Each WCHAR becomes one character directly, with no code page involved.
  std::vector<unsigned> chars(lpString, lpString + c);
  int width = font_chars_width(font, chars.data(), c);
  if (dc->bk_mode == OPAQUE) fill_cell(dc, RECT{x, y, x + width, y + font->ascent + font->descent}, nullptr);
  font_draw_chars(dc, font, x, y, chars.data(), c, dc->text_color, nullptr);
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  Dc* dc = gdi_dc(hdc);
  if (!dc || !psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
  const FontObject* font = font_from_handle(dc->font);
  std::vector<unsigned> chars(lpString, lpString + c);
  psizl->cx = font_chars_width(font, chars.data(), c);
  psizl->cy = c ? font->ascent + font->descent : 0;
  return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
  Dc* dc = gdi_dc(hdc);
  if (!dc || !lptm) return FALSE;
  const FontObject* font = font_from_handle(dc->font);
  // Fields not set below, such as tmItalic and tmOverhang, read as 0.
  memset(lptm, 0, sizeof *lptm);
  lptm->tmHeight = font->ascent + font->descent;
  lptm->tmAscent = font->ascent;
  lptm->tmDescent = font->descent;
  // Kept at 0 when the cell is no taller than the em, so it cannot go negative.
  lptm->tmInternalLeading = lptm->tmHeight > font->em ? lptm->tmHeight - font->em : 0;
  lptm->tmAveCharWidth = font->ave_width;
  lptm->tmMaxCharWidth = font_max_width(font);
  // Tells which face was chosen, not the weight asked for: a font created with 600 reports 700.
  lptm->tmWeight = font->bold ? FW_BOLD : FW_NORMAL;
  lptm->tmDigitizedAspectX = 96;
  lptm->tmDigitizedAspectY = 96;
  lptm->tmFirstChar = 0x20;
  lptm->tmLastChar = 0xFF;
  lptm->tmDefaultChar = 0x1F;
  lptm->tmBreakChar = 0x20;
  lptm->tmPitchAndFamily = 0x06;  // variable pitch, TrueType
  lptm->tmCharSet = ANSI_CHARSET;
  return TRUE;
}

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  Dc* dc = gdi_dc(hdc);
  if (!dc || !lpchText || !lprc) return 0;
  const FontObject* font = font_from_handle(dc->font);
  int n = text_length(lpchText, cchText);
  std::vector<TextLine> lines;
  text_layout(font, lpchText, n, lprc->right - lprc->left, format, &lines);
  int line_height = font->ascent + font->descent;
  int total = line_height * (int)lines.size();

  // Only measures: left and top stay, right and bottom are rewritten. Two 16-pixel lines from top
  // 10 give bottom 42 and return 32.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& line : lines) widest = line.width > widest ? line.width : widest;
    lprc->right = lprc->left + widest;
    lprc->bottom = lprc->top + total;
    return total;
  }

  int y = lprc->top;
  // Vertical placement applies to DT_SINGLELINE only. In a rectangle from 10 to 40, a 16-pixel
  // line is centred at 10 + (30 - 16) / 2 = 17; a line taller than the rectangle starts above it
  // and is cut by the clip unless DT_NOCLIP is given.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
    else if (format & DT_BOTTOM) y = lprc->bottom - line_height;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : lprc;
  for (const TextLine& line : lines) {
    int x = lprc->left;
    // Each line is aligned by its own width, and DT_CENTER wins when DT_RIGHT is set too.
    if (format & DT_CENTER) x = lprc->left + (lprc->right - lprc->left - line.width) / 2;
    else if (format & DT_RIGHT) x = lprc->right - line.width;
    draw_line(dc, font, x, y, line, clip);
    y += line_height;
  }
  // y has already moved past the text, so this is the distance from the rectangle's top to the
  // text's bottom: for the line at 17 above, 33 - 10 = 23.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return y - lprc->top;
  return total;
}
