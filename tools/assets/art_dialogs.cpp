// The dialogs' bitmaps: the OK, About, Printing Options, Done and ending buttons, the About
// text frame, the Printing Options labels and the ending screen.
#include <cmath>
#include <cstdio>

#include "art.h"
#include "sketch.h"

namespace {

// The About text frame: a white card with a soft blue border, drawn at (18, 20) of the panel.
bool SaveTextFrame(const std::string& dir) {
  Canvas c(324, 265, PANEL_CREAM);
  SoftShadow(c.cr, 2, 2, 318, 259, 14, 2, 2, 0.35);
  RoundedRect(c.cr, 2, 2, 318, 259, 14);
  SetHex(c.cr, 0x74B9E8);
  cairo_fill(c.cr);
  RoundedRect(c.cr, 6, 6, 310, 251, 11);
  SetHex(c.cr, CARD_WHITE);
  cairo_fill(c.cr);
  return c.SaveBmp(dir, "AboutTextFrame");
}

// Heading and the three labels; the radio buttons of the dialog sit at rows 24, 58 and 92 of
// this bitmap (24 high, their circles at the left), so each label is centred on its row.
bool SavePrintOptions(const std::string& dir, const LangTable& words) {
  Canvas c(248, 133, CARD_WHITE);
  DrawLabel(c.cr, FitWords(c.cr, words, "popt.heading"), 124, 11, true, INK);
  cairo_move_to(c.cr, 30, 22.5);
  cairo_line_to(c.cr, 218, 22.5);
  SetHex(c.cr, PANEL_YELLOW);
  cairo_set_line_width(c.cr, 2);
  cairo_stroke(c.cr);
  for (int i = 0; i < 3; i++)
    DrawLabel(c.cr, FitWords(c.cr, words, "popt." + std::to_string(i)), 44, 24 + 34 * i + 12, true, INK, ALIGN_LEFT);
  return c.SaveBmp(dir, "PrintOptions");
}

// The goodbye: a warm sunset sky, "Bye-bye!" in big letters, toys waving from the ground
// (art/ending_toys.sketch), and a clear spot for the button at (354, 544).
bool SaveEndingScreen(const std::string& resourceDir, const std::string& dir, const LangTable& words) {
  Canvas c(800, 600, 0xFFE3B3);
  cairo_t* cr = c.cr;
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.80, 0.98);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 1.0, 0.86, 0.70);
  cairo_pattern_add_color_stop_rgb(sky, 1, 1.0, 0.78, 0.60);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // sun with rays
  for (int i = 0; i < 12; i++) {
    double a = i * M_PI / 6;
    cairo_move_to(cr, 722 + 58 * std::cos(a), 78 + 58 * std::sin(a));
    cairo_line_to(cr, 722 + 78 * std::cos(a), 78 + 78 * std::sin(a));
  }
  SetHex(cr, 0xFFC94D);
  cairo_set_line_width(cr, 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_arc(cr, 722, 78, 46, 0, 2 * M_PI);
  SetHex(cr, 0xFFD84D);
  cairo_fill(cr);
  // hills
  FillHill(cr, 800, 600, 430, 200, 380, 420, 400, 420, 0x94D982);
  FillHill(cr, 800, 600, 500, 260, 470, 520, 480, 510, 0x7CCB6B);
  if (!DrawSketchOrReport(cr, resourceDir + "/art/ending_toys.sketch")) return false;
  LabelLayout bye = FitWords(cr, words, "end.bye");
  const std::string& word = bye.lines[0];
  const uint32_t letters[] = {0xF03E3E, 0xFF922B, 0xFCC419, 0x37B24D, 0x1C7ED6, 0x7048E8, 0xE64980};
  cairo_select_font_face(cr, "Andika", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, bye.size);
  cairo_text_extents_t all;
  cairo_text_extents(cr, word.c_str(), &all);
  double x = 400 - all.x_advance / 2;
  // one letter at a time (a letter outside ASCII is its whole UTF-8 sequence), up and down
  for (size_t i = 0, n = 0; i < word.size(); n++) {
    size_t length = 1;
    while (i + length < word.size() && ((unsigned char)word[i + length] & 0xC0) == 0x80) length++;
    std::string ch = word.substr(i, length);
    i += length;
    cairo_text_extents_t ext;
    cairo_set_font_size(cr, bye.size);
    cairo_text_extents(cr, ch.c_str(), &ext);
    double lift = n % 2 ? -8 : 6;
    uint32_t colour = letters[n % 7];
    if (ch != " ") {
      DrawText(cr, ch, x + ext.x_advance / 2 + 3, 150 + lift + 3, bye.size, true, 0x1A2A40, ALIGN_CENTER, 9, 0x1A2A40);
      DrawText(cr, ch, x + ext.x_advance / 2, 150 + lift, bye.size, true, colour, ALIGN_CENTER, 8, 0xFFFFFF);
    }
    x += ext.x_advance;
  }
  DrawLabel(cr, FitWords(cr, words, "end.soon"), 400, 262, true, 0xFFFFFF, ALIGN_CENTER, 7, 0x6B4A8C);
  // a soft pad under the button
  SoftShadow(cr, 344, 536, 116, 62, 16, 0, 2, 0.25);
  RoundedRect(cr, 344, 536, 116, 62, 16);
  SetHex(cr, PLAQUE_CREAM);
  cairo_fill(cr);
  // shown when a page could not be stored: the promise below is left out
  if (!c.SaveBmp(dir, "EndingScrnNotKept")) return false;
  DrawLabel(cr, FitWords(cr, words, "end.kept"), 400, 312, true, INK, ALIGN_CENTER, 5, 0xFFF5DA);
  return c.SaveBmp(dir, "EndingScrn");
}

}  // namespace

bool DrawDialogs(const std::string& dir) { return SaveTextFrame(dir); }

bool DrawDialogWords(const std::string& resourceDir, const std::string& dir, const LangTable& words) {
  return SaveLabelledButton(dir, "OKButtonUp", "OKButtonDown", 96, 46, PANEL_CREAM, FACE_OK, words, "btn.ok") &&
         SaveLabelledButton(dir, "AboutUp", "AboutDown", 208, 46, PANEL_CREAM, FACE_MENU, words, "btn.about") &&
         SaveLabelledButton(dir, "PrintOptUp", "PrintOptDown", 208, 46, PANEL_CREAM, FACE_PRINT, words, "btn.printopt") &&
         SaveLabelledButton(dir, "DoneBtnUp", "DoneBtnDown", 208, 46, PANEL_CREAM, FACE_OK, words, "btn.done") &&
         SaveLabelledButton(dir, "QuitBtnUpEnd", "QuitBtnDnEnd", 96, 46, PLAQUE_CREAM, FACE_QUIT, words, "btn.ok") &&
         SavePrintOptions(dir, words) && SaveEndingScreen(resourceDir, dir, words);
}
