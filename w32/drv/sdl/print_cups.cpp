// Printing through CUPS: the destinations, the default paper of a queue, and one-page PDF jobs.
#include <cups/cups.h>
#include <cups/ppd.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "drv/print.h"
#include "drv/print_pdf.h"

namespace {

const int kDefaultDpi = 300;

// CUPS sizes are in hundredths of a millimetre.
int to_pixels(int hundredths_mm, int dpi) { return (int)((long long)hundredths_mm * dpi / 2540); }

std::vector<std::string> cups_queues() {
  std::vector<std::string> names;
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int pass = 0; pass < 2; pass++) {
    for (int i = 0; i < count; i++) {
      if (dests[i].instance || (dests[i].is_default != 0) != (pass == 0)) continue;
      names.push_back(dests[i].name);
    }
  }
  cupsFreeDests(count, dests);
  return names;
}

// The queue's destination with its details; false when the server does not know it.
struct Dest {
  cups_dest_t* dest = nullptr;
  cups_dinfo_t* info = nullptr;
  explicit Dest(const char* queue) {
    dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue, nullptr);
    if (dest) info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  }
  ~Dest() {
    if (info) cupsFreeDestInfo(info);
    if (dest) cupsFreeDests(1, dest);
  }
  bool ok() const { return dest && info; }
};

int queue_dpi(const Dest& d, int* dpi_y) {
  ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, d.dest, d.info, "printer-resolution");
  if (attr && ippGetValueTag(attr) == IPP_TAG_RESOLUTION) {
    ipp_res_t units;
    int y = 0;
    int x = ippGetResolution(attr, 0, &y, &units);
    if (units == IPP_RES_PER_CM) {
      x = x * 254 / 100;
      y = y * 254 / 100;
    }
    if (x > 0 && y > 0) {
      *dpi_y = y;
      return x;
    }
  }
  *dpi_y = kDefaultDpi;
  return kDefaultDpi;
}

// A queue with a PPD: its default page size and resolution, as its filters will print them.
// The PPD interface is the only way to them for such queues (the server's media-default follows
// the server's locale, not the PPD).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
bool ppd_paper(const char* queue, DrvPaper* paper) {
  const char* file = cupsGetPPD2(CUPS_HTTP_DEFAULT, queue);
  if (!file) return false;
  ppd_file_t* ppd = ppdOpenFile(file);
  unlink(file);
  if (!ppd) return false;
  ppdMarkDefaults(ppd);
  ppd_size_t* size = ppdPageSize(ppd, nullptr);
  int dpi_x = kDefaultDpi, dpi_y = kDefaultDpi;
  if (ppd_attr_t* res = ppdFindAttr(ppd, "DefaultResolution", nullptr)) {
    int x = 0, y = 0;
    int n = res->value ? sscanf(res->value, "%dx%d", &x, &y) : 0;
    if (n >= 1 && x > 0) dpi_x = dpi_y = x;
    if (n == 2 && y > 0) dpi_y = y;
  }
  bool ok = size && size->width > 0 && size->length > 0 && size->right > size->left && size->top > size->bottom;
  if (ok) {
    auto px = [](float points, int dpi) { return (int)(points * dpi / 72.0f); };
    paper->dpi_x = dpi_x;
    paper->dpi_y = dpi_y;
    paper->width = px(size->width, dpi_x);
    paper->height = px(size->length, dpi_y);
    paper->printable_x = px(size->left, dpi_x);
    paper->printable_y = px(size->length - size->top, dpi_y);
    paper->printable_width = px(size->right - size->left, dpi_x);
    paper->printable_height = px(size->top - size->bottom, dpi_y);
  }
  ppdClose(ppd);
  return ok;
}
#pragma GCC diagnostic pop

bool cups_paper(const char* queue, DrvPaper* paper) {
  Dest d(queue);
  if (!d.ok()) return false;
  if (ppd_paper(queue, paper)) return true;
  cups_size_t size;  // a queue without a PPD (driverless): what the server says
  if (!cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d.dest, d.info, 0, &size)) return false;
  paper->dpi_x = queue_dpi(d, &paper->dpi_y);
  paper->width = to_pixels(size.width, paper->dpi_x);
  paper->height = to_pixels(size.length, paper->dpi_y);
  paper->printable_x = to_pixels(size.left, paper->dpi_x);
  paper->printable_y = to_pixels(size.top, paper->dpi_y);
  paper->printable_width = to_pixels(size.width - size.left - size.right, paper->dpi_x);
  paper->printable_height = to_pixels(size.length - size.top - size.bottom, paper->dpi_y);
  return paper->printable_width > 0 && paper->printable_height > 0;
}

bool cups_submit(const char* queue, const char* title, const DrvPage* page) {
  std::string pdf;
  if (!drv_page_pdf(page, title, &pdf)) return false;
  Dest d(queue);
  if (!d.ok()) return false;
  int job = 0;
  if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, d.dest, d.info, &job, title, 0, nullptr) != IPP_STATUS_OK) return false;
  if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, d.dest, d.info, job, title, CUPS_FORMAT_PDF, 0, nullptr, 1) !=
      HTTP_STATUS_CONTINUE) {
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, d.dest, job);
    return false;
  }
  bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
  bool finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, d.dest, d.info) == IPP_STATUS_OK;
  if (!written || !finished) {
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, d.dest, job);
    return false;
  }
  return true;
}

}  // namespace

extern const DrvPrint sdl_print = {
    cups_queues,
    cups_paper,
    cups_submit,
    nullptr,
    false,
};
