// The shell's pictures: the frame bands, the intro backdrop tiles, the intro panel with its
// title picture and notice, and the strip of page titles.
#include <cmath>
#include <cstdio>

#include "art.h"
#include "page_titles.h"
#include "quantize.h"
#include "sketch.h"

namespace {

// The whole 800x600 frame: flat sky blue, a wooden rim round the picture and a cream plaque
// for the page title between the Up and Down buttons.
void PaintFrame(cairo_t* cr) {
  SetHex(cr, FRAME_BLUE);
  cairo_paint(cr);
  SoftShadow(cr, 61, 61, 678, 478, 9, 2, 2, 0.35);
  RoundedRect(cr, 61, 61, 678, 478, 9);
  SetHex(cr, RIM_DARK);
  cairo_fill(cr);
  RoundedRect(cr, 62.5, 62.5, 675, 475, 7.5);
  SetHex(cr, RIM_WOOD);
  cairo_fill(cr);
  // a light grain line along the wood
  RoundedRect(cr, 64.5, 64.5, 671, 471, 5.5);
  SetHex(cr, RIM_LIGHT);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, 68, 68, 664, 464);
  SetHex(cr, RIM_DARK);
  cairo_fill(cr);
  // the plaque: x 323-476, y 552-579, around the title strip at (330, 561)
  SoftShadow(cr, 323, 552, 154, 28, 8, 2, 2, 0.4);
  RoundedRect(cr, 323, 552, 154, 28, 8);
  SetHex(cr, RIM_DARK);
  cairo_fill(cr);
  RoundedRect(cr, 325, 554, 150, 24, 6.5);
  SetHex(cr, PLAQUE_CREAM);
  cairo_fill(cr);
}

bool SaveFrameBands(const std::string& dir) {
  Canvas frame(800, 600, FRAME_BLUE);
  PaintFrame(frame.cr);
  std::vector<Rgb> all = frame.Pixels();
  auto cut = [&](int w, int h, int fromX, int fromY, std::vector<Rgb>& out, int toY) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) out[size_t(toY + y) * w + x] = all[size_t(fromY + y) * 800 + fromX + x];
  };
  std::vector<Rgb> topBottom(800 * 140), leftRight(140 * 460);
  cut(800, 70, 0, 0, topBottom, 0);
  cut(800, 70, 0, 530, topBottom, 70);
  std::vector<Rgb> left(70 * 460), right(70 * 460);
  cut(70, 460, 0, 70, left, 0);
  cut(70, 460, 730, 70, right, 0);
  for (int y = 0; y < 460; y++)
    for (int x = 0; x < 70; x++) {
      leftRight[size_t(y) * 140 + x] = left[size_t(y) * 70 + x];
      leftRight[size_t(y) * 140 + 70 + x] = right[size_t(y) * 70 + x];
    }
  return WriteBmp8(dir + "/TopBottomBorder.bmp", QuantizeTo8Bit(800, 140, topBottom)) &&
         WriteBmp8(dir + "/LeftRightBorder.bmp", QuantizeTo8Bit(140, 460, leftRight));
}

// The 8x8 tile of the intro backdrop: a soft orange dot on pale yellow; the shadow tile is
// the same tile in shade.
void PaintDotTile(cairo_t* cr, double shade) {
  SetHex(cr, Shade(0xFFF2C8, shade));
  cairo_paint(cr);
  cairo_arc(cr, 4, 4, 1.9, 0, 2 * M_PI);
  SetHex(cr, Shade(0xFFC46B, shade));
  cairo_fill(cr);
}

bool SaveTitles(const std::string& dir, const LangTable& words) {
  Canvas strip(140, 510, PLAQUE_CREAM);
  for (int i = 0; i < PAGE_TITLE_COUNT; i++) {
    std::string key = "title." + std::to_string(i);
    cairo_save(strip.cr);
    cairo_rectangle(strip.cr, 0, i * 10, 140, 10);
    cairo_clip(strip.cr);
    // one baseline for every band (row 8), so titles with and without descenders line up
    const std::string title = FitWords(strip.cr, words, key).lines[0];
    cairo_text_extents_t ext;
    cairo_text_extents(strip.cr, title.c_str(), &ext);
    cairo_move_to(strip.cr, 70 - ext.width / 2 - ext.x_bearing, i * 10 + 8);
    SetHex(strip.cr, INK);
    cairo_show_text(strip.cr, title.c_str());
    cairo_restore(strip.cr);
  }
  return strip.SaveBmp(dir, "Titles");
}

// The title picture: a sky card with a rainbow, the name in big letters of many colours and
// toys around it (art/intro_toys.sketch).
bool SaveIntroPicture(const std::string& resourceDir, const std::string& dir) {
  Canvas card(332, 212, PANEL_CREAM);
  cairo_t* cr = card.cr;
  RoundedRect(cr, 0.5, 0.5, 331, 211, 14);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 212);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.62, 0.85, 0.98);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.88, 0.96, 1.0);
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  SetHex(cr, PANEL_BORDER);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_save(cr);
  RoundedRect(cr, 2, 2, 328, 208, 12.5);
  cairo_clip(cr);
  const uint32_t bows[] = {0xFF6B6B, 0xFFA94D, 0xFFE066, 0x8CE99A, 0x74C0FC, 0xB197FC};
  for (int i = 0; i < 6; i++) {
    cairo_arc(cr, 166, 196, 150 - i * 9, M_PI, 2 * M_PI);
    SetHex(cr, bows[i], 0.55);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
  }
  // green hill
  FillHill(cr, 332, 212, 180, 90, 160, 240, 165, 178, 0x8ED67A);
  if (!DrawSketchOrReport(cr, resourceDir + "/art/intro_toys.sketch")) return false;
  cairo_restore(cr);
  const char* name = "Tintamo";
  const uint32_t letters[] = {0xF03E3E, 0xFF922B, 0xFCC419, 0x37B24D, 0x1C7ED6, 0x7048E8, 0xE64980};
  double size = 66, x = 36;
  for (int i = 0; name[i]; i++) {
    std::string ch(1, name[i]);
    double lift = (i % 2 ? -5 : 4);
    cairo_select_font_face(cr, "Andika", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, ch.c_str(), &ext);
    DrawText(cr, ch, x + ext.width / 2 + 2, 88 + lift + 2, size, true, 0x1A2A40, ALIGN_CENTER, 7, 0x1A2A40);
    DrawText(cr, ch, x + ext.width / 2, 88 + lift, size, true, letters[i], ALIGN_CENTER, 6, 0xFFFFFF);
    x += ext.x_advance + 1;
  }
  return card.SaveBmp(dir, "IntroScr");
}

bool SaveNotice(const std::string& dir, const LangTable& words) {
  Canvas notice(320, 55, PANEL_CREAM);
  cairo_t* cr = notice.cr;
  RoundedRect(cr, 1.5, 1.5, 317, 52, 10);
  SetHex(cr, 0xFFF0C2);
  cairo_fill_preserve(cr);
  SetHex(cr, PANEL_YELLOW);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  DrawLabel(cr, FitWords(cr, words, "name"), 160, 18, true, INK);
  DrawLabel(cr, FitWords(cr, words, "notice"), 160, 38, false, INK);
  return notice.SaveBmp(dir, "CopyRight");
}

}  // namespace

void PaintPanel(cairo_t* cr, int width, int height) {
  SetHex(cr, PANEL_BORDER);
  cairo_paint(cr);
  cairo_rectangle(cr, 3, 3, width - 6, height - 6);
  SetHex(cr, PANEL_YELLOW);
  cairo_fill(cr);
  RoundedRect(cr, 8, 8, width - 16, height - 16, 10);
  SetHex(cr, PANEL_CREAM);
  cairo_fill(cr);
}

bool DrawShell(const std::string& resourceDir, const std::string& dir) {
  Canvas dots(8, 8, 0), shadow(8, 8, 0);
  PaintDotTile(dots.cr, 1);
  PaintDotTile(shadow.cr, 0.72);
  Canvas panel(360, 360, PANEL_CREAM);
  PaintPanel(panel.cr, 360, 360);
  if (!DrawSketchOrReport(panel.cr, resourceDir + "/art/panel_corners.sketch")) return false;
  return SaveFrameBands(dir) && dots.SaveBmp(dir, "DotPattern") && shadow.SaveBmp(dir, "DotPatternShadow") &&
         panel.SaveBmp(dir, "IntroBackGrd") && SaveIntroPicture(resourceDir, dir);
}

bool DrawShellWords(const std::string& dir, const LangTable& words) {
  return SaveTitles(dir, words) && SaveNotice(dir, words);
}
