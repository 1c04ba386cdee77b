// Printing through CUPS: the destinations, the default paper of a queue, and one-page PDF jobs.
// libcups, with the encryption, Kerberos and discovery libraries it brings, is loaded when a
// printer is first asked for, not at start-up.
#include <cups/cups.h>
#include <cups/ppd.h>
#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "drv/print.h"
#include "drv/print_pdf.h"

namespace {

const int kDefaultDpi = 300;
const char* const kCupsLibrary = "libcups.so.2";

// One list makes both the pointer fields and their lookups, so a further libcups call is added
// here and then made through Cups.
#define CUPS_CALLS(X)                                                                                          \
  X(cupsGetDests2) X(cupsFreeDests) X(cupsGetNamedDest) X(cupsCopyDestInfo) X(cupsFreeDestInfo)                 \
  X(cupsFindDestDefault) X(cupsGetDestMediaDefault) X(cupsCreateDestJob) X(cupsStartDestDocument)              \
  X(cupsWriteRequestData) X(cupsFinishDestDocument) X(cupsCancelDestJob) X(cupsGetPPD2) X(ippGetValueTag)      \
  X(ippGetResolution) X(ppdOpenFile) X(ppdClose) X(ppdMarkDefaults) X(ppdPageSize) X(ppdFindAttr)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// The types come from the CUPS headers through decltype, which needs no linking against the
// library.
struct Cups {
#define CUPS_POINTER(name) decltype(&::name) name;
  CUPS_CALLS(CUPS_POINTER)
#undef CUPS_POINTER
};
#pragma GCC diagnostic pop

// The library's calls, or null (said once on stderr) when it cannot be loaded.
const Cups* load_cups() {
  static Cups calls;
  // RTLD_NOW makes a missing dependency fail here and not in the middle of a job.
  void* library = dlopen(kCupsLibrary, RTLD_NOW | RTLD_LOCAL);
  bool found = library != nullptr;
// After the first failure the remaining lookups are skipped, so dlerror below still describes that
// failure.
#define CUPS_FIND(name) \
  if (found) found = (calls.name = (decltype(calls.name))dlsym(library, #name)) != nullptr;
  CUPS_CALLS(CUPS_FIND)
#undef CUPS_FIND
  if (found) return &calls;
  fprintf(stderr, "tintamo: no printer can be used, CUPS's library cannot be loaded (%s); a page can still be printed to a PDF file\n",
          dlerror());
  // Closed only after dlerror has been read, since dlclose may replace the message.
  if (library) dlclose(library);
  return nullptr;
}

const Cups* cups() {
  // The static is set once, so a failed load is remembered too and not tried again.
  static const Cups* loaded = load_cups();
  return loaded;
}

// CUPS sizes are in hundredths of a millimetre.
int to_pixels(int hundredths_mm, int dpi) { return (int)((long long)hundredths_mm * dpi / 2540); }

// Queue names, the default one first; empty when the library cannot be loaded.
std::vector<std::string> cups_queues() {
  std::vector<std::string> names;
  const Cups* c = cups();
  if (!c) return names;
  cups_dest_t* dests = nullptr;
  int count = c->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int pass = 0; pass < 2; pass++) {
    for (int i = 0; i < count; i++) {
      // Pass 0 takes the default, pass 1 the others. Instances are saved option sets of a queue
      // and would repeat its name.
      if (dests[i].instance || (dests[i].is_default != 0) != (pass == 0)) continue;
      names.push_back(dests[i].name);
    }
  }
  c->cupsFreeDests(count, dests);
  return names;
}

// The queue's destination with its details; false when the server does not know it.
// c: the library's calls, loaded.
struct Dest {
  const Cups* c;
  cups_dest_t* dest = nullptr;
  cups_dinfo_t* info = nullptr;
  Dest(const Cups* calls, const char* queue) : c(calls) {
    dest = c->cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue, nullptr);
    if (dest) info = c->cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  }
  // Runs on every return path of the callers; either pointer may be null after a failed lookup.
  ~Dest() {
    if (info) c->cupsFreeDestInfo(info);
    if (dest) c->cupsFreeDests(1, dest);
  }
  bool ok() const { return dest && info; }
};

// Returns the horizontal resolution and stores the vertical one; both fall back to kDefaultDpi
// together.
int queue_dpi(const Dest& d, int* dpi_y) {
  ipp_attribute_t* attr = d.c->cupsFindDestDefault(CUPS_HTTP_DEFAULT, d.dest, d.info, "printer-resolution");
  if (attr && d.c->ippGetValueTag(attr) == IPP_TAG_RESOLUTION) {
    ipp_res_t units;
    int y = 0;
    int x = d.c->ippGetResolution(attr, 0, &y, &units);
    if (units == IPP_RES_PER_CM) {
      // Dots per centimetre to dots per inch in whole numbers: 118 gives 118 * 254 / 100 = 299.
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
bool ppd_paper(const Cups* c, const char* queue, DrvPaper* paper) {
  const char* file = c->cupsGetPPD2(CUPS_HTTP_DEFAULT, queue);
  if (!file) return false;
  ppd_file_t* ppd = c->ppdOpenFile(file);
  // The PPD is a temporary file left to the caller to remove; it is parsed by now, so no later
  // return can leave it behind.
  unlink(file);
  if (!ppd) return false;
  // Must come before ppdPageSize, which with a null name returns the size marked at the moment.
  c->ppdMarkDefaults(ppd);
  ppd_size_t* size = c->ppdPageSize(ppd, nullptr);
  int dpi_x = kDefaultDpi, dpi_y = kDefaultDpi;
  if (ppd_attr_t* res = c->ppdFindAttr(ppd, "DefaultResolution", nullptr)) {
    int x = 0, y = 0;
    // "600x1200dpi" gives n = 2 and 600 by 1200; "600dpi" gives n = 1 and 600 both ways; anything
    // unreadable keeps the default.
    int n = res->value ? sscanf(res->value, "%dx%d", &x, &y) : 0;
    if (n >= 1 && x > 0) dpi_x = dpi_y = x;
    if (n == 2 && y > 0) dpi_y = y;
  }
  // paper is written only when the size makes sense, so after false the caller can still fill it
  // from the server's answer.
  bool ok = size && size->width > 0 && size->length > 0 && size->right > size->left && size->top > size->bottom;
  if (ok) {
    // PPD sizes are in points, 72 to the inch: 595 points at 300 dpi are 2479 pixels.
    auto px = [](float points, int dpi) { return (int)(points * dpi / 72.0f); };
    paper->dpi_x = dpi_x;
    paper->dpi_y = dpi_y;
    paper->width = px(size->width, dpi_x);
    paper->height = px(size->length, dpi_y);
    paper->printable_x = px(size->left, dpi_x);
    // PPD coordinates rise from the bottom edge, paper's run down from the top: length 842 and top
    // 824 leave 18 points, 75 pixels at 300 dpi.
    paper->printable_y = px(size->length - size->top, dpi_y);
    paper->printable_width = px(size->right - size->left, dpi_x);
    paper->printable_height = px(size->top - size->bottom, dpi_y);
  }
  c->ppdClose(ppd);
  return ok;
}
#pragma GCC diagnostic pop

bool cups_paper(const char* queue, DrvPaper* paper) {
  const Cups* c = cups();
  if (!c) return false;
  Dest d(c, queue);
  if (!d.ok()) return false;
  if (ppd_paper(c, queue, paper)) return true;
  cups_size_t size;  // a queue without a PPD (driverless): what the server says
  if (!c->cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d.dest, d.info, 0, &size)) return false;
  // Comes first, as the conversions below use both resolutions.
  paper->dpi_x = queue_dpi(d, &paper->dpi_y);
  paper->width = to_pixels(size.width, paper->dpi_x);
  paper->height = to_pixels(size.length, paper->dpi_y);
  paper->printable_x = to_pixels(size.left, paper->dpi_x);
  paper->printable_y = to_pixels(size.top, paper->dpi_y);
  // Here left and right are margin widths, not coordinates as in a PPD: 21000 wide with margins of
  // 423 leaves 20154, or 2380 pixels at 300 dpi.
  paper->printable_width = to_pixels(size.width - size.left - size.right, paper->dpi_x);
  paper->printable_height = to_pixels(size.length - size.top - size.bottom, paper->dpi_y);
  // Margins that use up the sheet count as failure, though paper has been filled in by then.
  return paper->printable_width > 0 && paper->printable_height > 0;
}

bool cups_submit(const char* queue, const char* title, const DrvPage* page) {
  const Cups* c = cups();
  if (!c) return false;
  std::string pdf;
  // The PDF is complete before the server is asked for anything, so a page that cannot be
  // converted leaves no job.
  if (!drv_page_pdf(page, title, &pdf)) return false;
  Dest d(c, queue);
  if (!d.ok()) return false;
  int job = 0;
  if (c->cupsCreateDestJob(CUPS_HTTP_DEFAULT, d.dest, d.info, &job, title, 0, nullptr) != IPP_STATUS_OK) return false;
  // The final 1 marks this as the job's last document, so the job can print once it is finished.
  if (c->cupsStartDestDocument(CUPS_HTTP_DEFAULT, d.dest, d.info, job, title, CUPS_FORMAT_PDF, 0, nullptr, 1) !=
      HTTP_STATUS_CONTINUE) {
    // The job already exists on the server and would otherwise stay there without a document.
    c->cupsCancelDestJob(CUPS_HTTP_DEFAULT, d.dest, job);
    return false;
  }
  bool written = c->cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
  // Called even after a failed write, to end the request on the connection that the cancel below
  // uses too.
  bool finished = c->cupsFinishDestDocument(CUPS_HTTP_DEFAULT, d.dest, d.info) == IPP_STATUS_OK;
  if (!written || !finished) {
    c->cupsCancelDestJob(CUPS_HTTP_DEFAULT, d.dest, job);
    return false;
  }
  return true;
}

}  // namespace

// extern is needed because a constexpr object is otherwise local to its source file, and the
// driver's table points at this one.
extern constexpr DrvPrint sdl_print = [] {
  DrvPrint t{};
  t.queues = cups_queues;
  t.paper = cups_paper;
  t.submit = cups_submit;
  t.scripted_choice = nullptr;
  t.submit_on_caller = false;
  return t;
}();
