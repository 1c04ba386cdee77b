// The browser program's "Put a page of your own" (w32/drv/web/site/import.js): the page tool's
// own rules on a drawing the browser has decoded. Built into the browser program only.
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "page_tool.h"
#include "pages/PageFile.h"
#include "pages/PageTitle.h"
#include "resources/strings.h"
#include "shell/Process.h"
#include "shell/ScreenPaint.h"

namespace {
std::string g_refusal;
const int TITLE_ROOM = 64;  // bytes of a band's title and its zero, with room to spare

// The UTF-8 of text in the program's ANSI code page.
std::string Utf8OfAnsi(const char* ansi) {
  WCHAR wide[TITLE_ROOM];
  if (!MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, TITLE_ROOM)) return std::string();
  return Utf8OfWide(wide);
}
}  // namespace

int TitleWidthOnStrip(const WCHAR* title) { return TitleWidth(title); }

extern "C" {
// The file name of page index (0..5), or null.
EMSCRIPTEN_KEEPALIVE const char* web_page_file(int index) {
  return index >= 0 && index < 6 ? PageFiles[index] : nullptr;
}

// The title the program shows under page index (0..5), as UTF-8: its own, or its band's in the
// program's language.
EMSCRIPTEN_KEEPALIVE const char* web_page_title(int index) {
  static std::string shown;
  WCHAR own[PAGE_TITLE_LENGTH + 1];
  if (ReadPageTitle(index, own)) {
    shown = Utf8OfWide(own);
  } else {
    char band[TITLE_ROOM];
    LoadStringA(hInst, PAGE_TITLE_STRING + TitleRow[index], band, sizeof band);
    shown = Utf8OfAnsi(band);
  }
  return shown.c_str();
}

// The MIME type of the drawing named name, from its bytes; null when it is none the tool reads.
EMSCRIPTEN_KEEPALIVE const char* web_drawing_type(const uint8_t* bytes, int size, const char* name) {
  switch (KindOfDrawing(bytes, size_t(size), name, g_refusal)) {
    case DRAWING_PNG: return "image/png";
    case DRAWING_BMP: return "image/bmp";
    case DRAWING_SVG: return "image/svg+xml";
    case DRAWING_UNKNOWN: break;
  }
  return nullptr;
}

// The page's width and height into size[0..1].
EMSCRIPTEN_KEEPALIVE void web_page_size(int* size) {
  size[0] = PAGE_WIDTH;
  size[1] = PAGE_HEIGHT;
}

// The scale a w x h drawing is decoded at before it is placed (turned a quarter when turn): an
// SVG at the vector drawing scale, a picture at its own size or, when larger, reduced to that.
EMSCRIPTEN_KEEPALIVE double web_drawing_scale(double w, double h, int vector, int turn) {
  double scale = VectorDrawingScale(w, h, turn != 0);
  return vector ? scale : std::fmin(1, scale);
}

// The page of the drawing, the w x h RGBA picture rgba, turned a quarter when turn, written to
// pageFile + suffix, and its title (none when empty) to its title file + suffix: 1, or 0 when
// it is refused.
EMSCRIPTEN_KEEPALIVE int web_import_page(const uint8_t* rgba, int w, int h, int turn, const char* name,
                                         const char* title, const char* pageFile, const char* suffix) {
  if (*title && !CheckTitle(title, g_refusal)) return 0;
  GreyPage page = PlaceDrawing(GreyOfRgba(rgba, w, h), turn != 0);
  InkReport report;
  std::string file = pageFile;
  if (!ImportGrey(page, name, file + suffix, report, g_refusal)) return 0;
  if (WriteTitleFile(TitleFileOf(file) + suffix, title, g_refusal)) return 1;
  remove((file + suffix).c_str());
  return 0;
}

// Why the last drawing was refused, in the tool's words.
EMSCRIPTEN_KEEPALIVE const char* web_import_refusal() { return g_refusal.c_str(); }
}
