// Printer device contexts and their documents. A page is drawn into a raster of the printable
// area at the printer's resolution; EndDoc hands it to the print server (or writes the PDF file)
// on a worker thread while the abort procedure keeps the program's messages served.
#include "gdi32/printer.h"

#include <unistd.h>

#include <chrono>
#include <future>
#include <new>
#include <string>
#include <vector>

#include "drv/drv.h"
#include "drv/print.h"
#include "drv/print_pdf.h"
#include "gdi32/dc.h"
#include "kernel32/code_page.h"
#include "kernel32/file_path.h"
#include "kernel32/locale.h"

namespace {

const char kPdfStem[] = "Tintamo print";
const int kAbortPeriodMs = 20;

enum DocState { DOC_NONE, DOC_STARTED, DOC_IN_PAGE, DOC_PAGE_DONE };

struct PrinterDc : Dc {
  bool to_pdf;
  std::string queue;
  DrvPaper paper;
  ABORTPROC abort_proc = nullptr;
  DocState state = DOC_NONE;
  std::string title;
  std::string output;            // the PDF file's path when the document names one
  std::vector<uint32_t> raster;  // printable area, white at StartPage
  PrinterDc(bool pdf, const char* name, const DrvPaper& p) : Dc(DC_PRINTER), to_pdf(pdf), paper(p) {
    if (name) queue = name;
  }
};

PrinterDc* printer_dc(HDC hdc) {
  Dc* dc = gdi_dc(hdc);
  return dc && dc->dc_kind == DC_PRINTER ? static_cast<PrinterDc*>(dc) : nullptr;
}

void set_surface(PrinterDc* dc, bool drawable) {
  dc->surface = Surface{drawable ? dc->raster.data() : nullptr, dc->paper.printable_width,
                        dc->paper.printable_height, dc->paper.printable_width};
  dc->clip = RECT{0, 0, dc->paper.printable_width, dc->paper.printable_height};
}

bool deliver(PrinterDc* dc) {
  DrvPage page = {dc->raster.data(), dc->paper.printable_width, dc->paper};
  if (dc->to_pdf) {
    if (!dc->output.empty()) return drv_write_pdf_new_file(dc->output.c_str(), dc->title.c_str(), &page);
    char folder[4096];
    if (!getcwd(folder, sizeof folder)) return false;
    std::string path;
    return drv_write_pdf_file(folder, kPdfStem, dc->title.c_str(), &page, &path);
  }
  const DrvPrint* print = drv().print;
  return print && print->submit(dc->queue.c_str(), dc->title.c_str(), &page);
}

}  // namespace

HDC printer_create_dc(const char* queue) {
  DrvPaper paper;
  if (!queue) {
    paper = drv_pdf_paper();
  } else {
    const DrvPrint* print = drv().print;
    if (!print || !print->paper(queue, &paper)) return NULL;
  }
  PrinterDc* dc = new PrinterDc(queue == nullptr, queue, paper);
  set_surface(dc, false);
  return (HDC)gdi_add(dc);
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  Dc* dc = gdi_dc(hdc);
  if (!dc) return 0;
  if (PrinterDc* p = printer_dc(hdc)) {
    switch (index) {
      case HORZRES: return p->paper.printable_width;
      case VERTRES: return p->paper.printable_height;
      case LOGPIXELSX: return p->paper.dpi_x;
      case LOGPIXELSY: return p->paper.dpi_y;
      case PHYSICALWIDTH: return p->paper.width;
      case PHYSICALHEIGHT: return p->paper.height;
      case PHYSICALOFFSETX: return p->paper.printable_x;
      case PHYSICALOFFSETY: return p->paper.printable_y;
    }
    return 0;
  }
  switch (index) {
    case HORZRES: return 800;
    case VERTRES: return 600;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
  }
  return 0;  // the physical sizes are a printer's only
}

int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc) {
  PrinterDc* dc = printer_dc(hdc);
  if (!dc) return SP_ERROR;
  dc->abort_proc = proc;
  return 1;
}

int WINAPI StartDocA(HDC hdc, const DOCINFOA* lpdi) {
  PrinterDc* dc = printer_dc(hdc);
  if (!dc || dc->state != DOC_NONE) return SP_ERROR;
  if (dc->to_pdf) {
    dc->output = lpdi && lpdi->lpszOutput ? w32_native_path(lpdi->lpszOutput) : "";
    size_t slash = dc->output.rfind('/');
    std::string folder = slash == std::string::npos ? "." : dc->output.substr(0, slash + 1);
    if (access(folder.c_str(), W_OK) != 0) return SP_ERROR;
  } else {
    DrvPaper now;  // the server must still know the queue
    const DrvPrint* print = drv().print;
    if (!print || !print->paper(dc->queue.c_str(), &now)) return SP_ERROR;
  }
  dc->title = w32_utf8_of_ansi(w32_ansi_code_page(), lpdi && lpdi->lpszDocName ? lpdi->lpszDocName : "");
  dc->state = DOC_STARTED;
  return 1;  // the job's number on Windows; the subset numbers none
}

int WINAPI StartPage(HDC hdc) {
  PrinterDc* dc = printer_dc(hdc);
  if (!dc || dc->state != DOC_STARTED) return SP_ERROR;  // one page a document
  try {
    dc->raster.assign((size_t)dc->paper.printable_width * dc->paper.printable_height, 0xffffff);
  } catch (const std::bad_alloc&) {
    return SP_ERROR;  // a sheet too large for memory at the printer's resolution
  }
  set_surface(dc, true);
  dc->state = DOC_IN_PAGE;
  return 1;
}

int WINAPI EndPage(HDC hdc) {
  PrinterDc* dc = printer_dc(hdc);
  if (!dc || dc->state != DOC_IN_PAGE) return SP_ERROR;
  set_surface(dc, false);
  dc->state = DOC_PAGE_DONE;
  return 1;
}

int WINAPI EndDoc(HDC hdc) {
  PrinterDc* dc = printer_dc(hdc);
  if (!dc || dc->state == DOC_NONE || dc->state == DOC_IN_PAGE) return SP_ERROR;
  bool has_page = dc->state == DOC_PAGE_DONE;
  dc->state = DOC_NONE;
  if (!has_page) return 1;  // an empty document prints nothing
  bool ok;
  if (!dc->to_pdf && drv().print && drv().print->submit_on_caller) {
    ok = deliver(dc);
  } else {
    std::future<bool> sent = std::async(std::launch::async, deliver, dc);
    bool go_on = !dc->abort_proc || dc->abort_proc(hdc, 0) != FALSE;
    while (sent.wait_for(std::chrono::milliseconds(kAbortPeriodMs)) != std::future_status::ready) {
      if (go_on && dc->abort_proc) go_on = dc->abort_proc(hdc, 0) != FALSE;
    }
    ok = sent.get();
  }
  dc->raster.clear();
  dc->raster.shrink_to_fit();
  return ok ? 1 : SP_ERROR;
}
