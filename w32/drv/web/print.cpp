// The web driver's printing: the browser's print dialog is the chooser and the printer. The page
// goes into a print-only image on the page (site/host.js), then the dialog opens; the browser
// prints nothing when it is cancelled.
#include <emscripten.h>

#include "drv/print.h"
#include "drv/print_pdf.h"

namespace {
const char kBrowserQueue[] = "Browser";

EM_JS(int, host_print, (const uint32_t* pixels, int stride, int w, int h, int dpi, const char* title),
      { return WebHost.print(pixels >> 2, stride, w, h, dpi, UTF8ToString(title)) ? 1 : 0; });

std::vector<std::string> queues() { return {kBrowserQueue}; }

// The browser lays the image out on its own paper; A4 at the PDF's resolution, to the edges.
bool paper(const char*, DrvPaper* paper) {
  *paper = drv_pdf_paper();
  return true;
}

bool submit(const char*, const char* title, const DrvPage* page) {
  return host_print(page->pixels, page->stride, page->paper.printable_width, page->paper.printable_height,
                    page->paper.dpi_x, title) != 0;
}

int choose(const std::vector<std::string>&) { return 0; }
}  // namespace

// PDF files come from the browser's print dialog ("Save as PDF").
bool drv_write_pdf_file(const char*, const char*, const char*, const DrvPage*, std::string*) { return false; }
bool drv_write_pdf_new_file(const char*, const char*, const DrvPage*) { return false; }

extern constexpr DrvPrint web_print = [] {
  DrvPrint t{};
  t.queues = queues;
  t.paper = paper;
  t.submit = submit;
  t.scripted_choice = choose;
  t.submit_on_caller = true;
  return t;
}();
