// The control panel's bitmaps: six tool buttons in two looks, the eight palette-page buttons
// (a grid of their page's 28 colours) and the 224 colour buttons (a blob of paint in the
// exact colour). Panel bitmaps are 46x90: normal look in rows 0-44, highlighted in 45-89.
#include <cmath>

#include "art.h"
#include "label_boxes.h"
#include "pages/ColorTable.h"
#include "quantize.h"

namespace {

// A chunky arrow pointing up (dir -1) or down (dir 1), centred at (cx, cy).
void Arrow(cairo_t* cr, double cx, double cy, int dir) {
  double h = -14 * dir;
  cairo_move_to(cr, cx, cy - h);
  cairo_line_to(cr, cx + 14, cy);
  cairo_line_to(cr, cx + 6, cy);
  cairo_line_to(cr, cx + 6, cy + h * 0.9);
  cairo_line_to(cr, cx - 6, cy + h * 0.9);
  cairo_line_to(cr, cx - 6, cy);
  cairo_line_to(cr, cx - 14, cy);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetHex(cr, INK);
  cairo_set_line_width(cr, 4);
  cairo_stroke_preserve(cr);
  SetHex(cr, 0xFFFFFF);
  cairo_fill(cr);
}

bool SaveArrowButton(const std::string& dir, const std::string& name, int dirY) {
  for (int pressed = 0; pressed < 2; pressed++) {
    Canvas c(53, 45, FRAME_BLUE);
    ButtonFace f = DrawButton(c.cr, 53, 45, FRAME_BLUE, FACE_ARROW, pressed);
    Arrow(c.cr, f.ox + f.w / 2, f.oy + f.h / 2, dirY);
    if (!c.SaveBmp(dir, pressed ? name + "Dn" : name)) return false;
  }
  return true;
}

// The neutral card of a palette or colour button, in the top-left 45x45 of the half starting
// at row top; the highlighted look has a thick bright ring.
void PaintCard(cairo_t* cr, double top, bool highlighted) {
  if (!highlighted) SoftShadow(cr, 2, top + 2, 40, 40, 9, 2, 2, 0.4);
  RoundedRect(cr, 2, top + 2, 40, 40, 9);
  SetHex(cr, highlighted ? 0xFFFBE6 : 0xFFFDF7);
  cairo_fill(cr);
  if (highlighted) {
    RoundedRect(cr, 2.5, top + 2.5, 39, 39, 9);
    SetHex(cr, RING_BRIGHT);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    RoundedRect(cr, 0.5, top + 0.5, 43, 43, 11);
    SetHex(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  } else {
    RoundedRect(cr, 2.5, top + 2.5, 39, 39, 9);
    SetHex(cr, 0xB9C7D6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// A round splash of paint: a wobbly disc with two drops, outlined softly so that pale
// colours stand out on the card. The flat inside is exactly the table colour.
void PaintBlob(cairo_t* cr, double cx, double cy, double r, uint32_t colour) {
  const int bumps = 7;
  cairo_new_path(cr);
  for (int i = 0; i <= 72; i++) {
    double a = i * 2 * M_PI / 72;
    double rr = r * (1 + 0.08 * std::sin(bumps * a + 0.6));
    double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  cairo_arc(cr, cx + r * 0.95, cy + r * 0.85, r * 0.2, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx - r * 1.0, cy - r * 0.9, r * 0.14, 0, 2 * M_PI);
  SetHex(cr, 0x6B7785);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke_preserve(cr);
  SetHex(cr, colour);
  cairo_fill(cr);
}

uint32_t TableHex(int n) {
  return (uint32_t(ColorTable[n].red) << 16) | (ColorTable[n].green << 8) | ColorTable[n].blue;
}

bool SaveColorButton(const std::string& dir, int n) {
  Canvas c(46, 90, FRAME_BLUE);
  for (int half = 0; half < 2; half++) {
    PaintCard(c.cr, 45 * half, half == 1);
    PaintBlob(c.cr, 22, 45 * half + 22, half ? 11.5 : 12.5, TableHex(n));
  }
  Rgb exact{ColorTable[n].red, ColorTable[n].green, ColorTable[n].blue};
  return c.SaveBmp(dir, "color" + std::to_string(100 + n), {exact});
}

bool SavePaletteButton(const std::string& dir, int page) {
  Canvas c(46, 90, FRAME_BLUE);
  std::vector<Rgb> exact;
  for (int half = 0; half < 2; half++) {
    PaintCard(c.cr, 45 * half, half == 1);
    // 7 columns by 4 rows of the page's colours, in page order
    const double cellW = 4, cellH = 6.5, x0 = 22 - 3.5 * cellW - 3, y0 = 45 * half + 22 - 2 * cellH - 1.5;
    RoundedRect(c.cr, x0 - 2, y0 - 2, 7 * (cellW + 1) + 3, 4 * (cellH + 1) + 3, 3);
    SetHex(c.cr, 0x6B7785);
    cairo_fill(c.cr);
    for (int k = 0; k < 28; k++) {
      int n = 28 * page + k + 1;
      cairo_rectangle(c.cr, x0 + (k % 7) * (cellW + 1), y0 + (k / 7) * (cellH + 1), cellW, cellH);
      SetHex(c.cr, TableHex(n));
      cairo_fill(c.cr);
      if (half == 0) exact.push_back(Rgb{ColorTable[n].red, ColorTable[n].green, ColorTable[n].blue});
    }
  }
  return c.SaveBmp(dir, "palette" + std::to_string(91 + page), exact);
}

}  // namespace

LabelLayout FitWords(cairo_t* cr, const LangTable& words, const std::string& key) {
  const LangEntry* entry = words.Find(key);
  const LabelBox* box = LabelBoxOf(key);
  return FitLabel(cr, entry ? entry->text : key, *box);
}

bool SaveLabelledButton(const std::string& dir, const std::string& upName, const std::string& downName,
                        int width, int height, uint32_t ground, uint32_t face, const LangTable& words,
                        const std::string& key) {
  for (int pressed = 0; pressed < 2; pressed++) {
    Canvas c(width, height, ground);
    ButtonFace f = DrawButton(c.cr, width, height, ground, face, pressed);
    DrawLabel(c.cr, FitWords(c.cr, words, key), f.ox + f.w / 2, f.oy + f.h / 2, true, INK);
    if (!c.SaveBmp(dir, pressed ? downName : upName)) return false;
  }
  return true;
}

bool DrawPanelWords(const std::string& dir, const LangTable& words) {
  return SaveLabelledButton(dir, "QuitBtn", "QuitBtnDn", 96, 45, FRAME_BLUE, FACE_QUIT, words, "btn.quit") &&
         SaveLabelledButton(dir, "PrintBtn", "PrintBtnDn", 79, 45, FRAME_BLUE, FACE_PRINT, words, "btn.print") &&
         SaveLabelledButton(dir, "ClearBtn", "ClearBtnDn", 79, 45, FRAME_BLUE, FACE_CLEAR, words, "btn.clear") &&
         SaveLabelledButton(dir, "InfoBtn", "InfoBtnDn", 96, 45, FRAME_BLUE, FACE_INFO, words, "btn.info");
}

bool DrawPanel(const std::string& dir) {
  bool ok = SaveArrowButton(dir, "UpBtn", -1) && SaveArrowButton(dir, "DownBtn", 1);
  for (int page = 0; ok && page < 8; page++) ok = SavePaletteButton(dir, page);
  for (int n = 1; ok && n <= 224; n++) ok = SaveColorButton(dir, n);
  return ok;
}
