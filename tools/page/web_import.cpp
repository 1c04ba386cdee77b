// The browser program's "Put a page of your own" (w32/drv/web/site/import.js): the page tool's
// own rules on a drawing the browser has decoded. Built into the browser program only.
#include <emscripten.h>

#include <string>

#include "page_titles.h"
#include "page_tool.h"
#include "pages/PageFile.h"
#include "shell/ScreenPaint.h"

namespace {
std::string g_refusal;
}  // namespace

extern "C" {
// The file name of page index (0..5), or null.
EMSCRIPTEN_KEEPALIVE const char* web_page_file(int index) {
  return index >= 0 && index < 6 ? PageFiles[index] : nullptr;
}

// The title the program shows under page index (0..5).
EMSCRIPTEN_KEEPALIVE const char* web_page_title(int index) { return PageTitles[TitleRow[index]]; }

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

// Where a w x h drawing goes on the page: x, y, width and height into place[0..3], the page's
// width and height into place[4..5].
EMSCRIPTEN_KEEPALIVE void web_page_fit(double w, double h, double* place) {
  double scale;
  FitDrawing(w, h, place[0], place[1], scale);
  place[2] = w * scale;
  place[3] = h * scale;
  place[4] = PAGE_WIDTH;
  place[5] = PAGE_HEIGHT;
}

// The page of the drawing as the page-sized RGBA picture rgba, written to pageFile: 1, or 0
// when it is refused.
EMSCRIPTEN_KEEPALIVE int web_import_page(const uint8_t* rgba, const char* name, const char* pageFile) {
  GreyPage page;
  page.grey.resize(size_t(PAGE_WIDTH) * PAGE_HEIGHT);
  for (size_t i = 0; i < page.grey.size(); i++) page.grey[i] = GreyLevel(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
  int areas = 0;
  return ImportGrey(page, name, pageFile, areas, g_refusal) ? 1 : 0;
}

// Why the last drawing was refused, in the tool's words.
EMSCRIPTEN_KEEPALIVE const char* web_import_refusal() { return g_refusal.c_str(); }
}
