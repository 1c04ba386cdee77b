// Printer DCs and PrintDlgA on the headless printers: capabilities, the results of the document
// calls in every order, the page that reaches the queue, the abort procedure, failures.
#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../w32/gdi32/printer.h"
#include "drv/drv.h"
#include "drv/null/null_print.h"
#include "file_contents.h"
#include "work_folder.h"

namespace {

// Cases that pass nullptr in place of this name get the PDF file, so null and an unknown name are
// different things to printer_create_dc.
const char kQueue[] = "Office";

// Each test starts with the null driver and one queue. The list of finished jobs is not emptied
// here, so tests compare its size with the size they noted at their own start.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drv_select(drv_null);
    // 300 dpi, a sheet of 2550 by 3300 dots and a margin of 40 on each side, which leaves 2470 by
    // 3220 to print on.
    null_print_set_queues({{kQueue, null_paper(300, 2550, 3300, 40)}});
  }
};

// Holds the caller's pointer, so the name must outlive the DOCINFOA. The zeroed lpszOutput means
// that no output file is named.
DOCINFOA Doc(const char* name) {
  DOCINFOA di = {};
  di.cbSize = sizeof di;
  di.lpszDocName = name;
  return di;
}

TEST_F(PrinterTest, CapabilitiesAreThoseOfTheQueuePaperAndOfThePdfSheet) {
  struct Case {
    const char* queue;
    // The printable size is the sheet less the offset on both sides: 2550 - 2 * 40 = 2470 and 3300
    // - 2 * 40 = 3220. With offset 0 both sizes agree.
    int horz, vert, dpi, physWidth, physHeight, offset;
  } const kCases[] = {
      {kQueue, 2470, 3220, 300, 2550, 3300, 40},
      {nullptr, 2480, 3508, 300, 2480, 3508, 0},  // the PDF file: A4 to the edges
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.queue ? c.queue : "PDF");
    HDC hdc = printer_create_dc(c.queue);
    ASSERT_NE(hdc, (HDC)NULL);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), c.horz);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), c.vert);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), c.dpi);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), c.dpi);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), c.physWidth);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALHEIGHT), c.physHeight);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALOFFSETX), c.offset);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALOFFSETY), c.offset);
    EXPECT_TRUE(DeleteDC(hdc));
  }
  EXPECT_EQ(printer_create_dc("No such queue"), (HDC)NULL);
}

enum Call { START_DOC, START_PAGE, END_PAGE, END_DOC };

TEST_F(PrinterTest, DocumentCallsSucceedOnlyInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<Call> calls;
    // Runs parallel to calls, one entry for each, so both lists must have the same length.
    std::vector<bool> succeeds;
    // Jobs added by the whole sequence. A refused second page still lets the first one print, and
    // a refused EndDoc inside a page leaves the document open, so EndPage and EndDoc can then
    // finish it.
    size_t jobs;
  } const kCases[] = {
      {"one page", {START_DOC, START_PAGE, END_PAGE, END_DOC}, {true, true, true, true}, 1},
      {"page before document", {START_PAGE, END_PAGE, END_DOC}, {false, false, false}, 0},
      {"document twice", {START_DOC, START_DOC}, {true, false}, 0},
      {"page twice", {START_DOC, START_PAGE, START_PAGE}, {true, true, false}, 0},
      {"a second page", {START_DOC, START_PAGE, END_PAGE, START_PAGE, END_DOC}, {true, true, true, false, true}, 1},
      {"end inside the page", {START_DOC, START_PAGE, END_DOC, END_PAGE, END_DOC}, {true, true, false, true, true}, 1},
      {"empty document", {START_DOC, END_DOC}, {true, true}, 0},
      {"end without document", {END_DOC}, {false}, 0},
      {"a new document after one", {START_DOC, START_PAGE, END_PAGE, END_DOC, START_DOC, START_PAGE, END_PAGE, END_DOC},
       {true, true, true, true, true, true, true, true}, 2},
  };
  null_print_set_queues({{kQueue, null_paper(100, 850, 1100, 10)}});  // a small page is enough here
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Jobs pile up from case to case, so each case measures only its own growth.
    size_t nBefore = null_print_jobs().size();
    HDC hdc = printer_create_dc(kQueue);
    DOCINFOA di = Doc("Story");
    for (size_t i = 0; i < c.calls.size(); i++) {
      // Zero satisfies neither check below, being neither positive nor SP_ERROR, so a call that
      // was not made cannot pass.
      int result = 0;
      switch (c.calls[i]) {
        case START_DOC: result = StartDocA(hdc, &di); break;
        case START_PAGE: result = StartPage(hdc); break;
        case END_PAGE: result = EndPage(hdc); break;
        case END_DOC: result = EndDoc(hdc); break;
      }
      if (c.succeeds[i]) EXPECT_GT(result, 0) << "call " << i;
      else EXPECT_EQ(result, SP_ERROR) << "call " << i;
    }
    // Counted while the DC still exists: a job must come from EndDoc, not from deleting the DC.
    EXPECT_EQ(null_print_jobs().size() - nBefore, c.jobs);
    DeleteDC(hdc);
  }
}

// A memory DC is valid for drawing but has no printer behind it, so each document call gives
// SP_ERROR and the physical width is 0.
TEST_F(PrinterTest, OtherDcsTakeNoDocument) {
  HDC hdc = CreateCompatibleDC(NULL);
  DOCINFOA di = Doc("Story");
  EXPECT_EQ(SetAbortProc(hdc, nullptr), SP_ERROR);
  EXPECT_EQ(StartDocA(hdc, &di), SP_ERROR);
  EXPECT_EQ(StartPage(hdc), SP_ERROR);
  EXPECT_EQ(EndPage(hdc), SP_ERROR);
  EXPECT_EQ(EndDoc(hdc), SP_ERROR);
  EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), 0);
  DeleteDC(hdc);
}

int g_nAbortCalls = 0;
HDC g_hdcAborted = NULL;
BOOL CALLBACK CountingAbortProc(HDC hdc, int) {
  g_nAbortCalls++;
  g_hdcAborted = hdc;
  // TRUE lets the printing go on; FALSE would ask for the job to be cancelled.
  return TRUE;
}

TEST_F(PrinterTest, ThePageReachesTheQueueAsDrawnWithTheDocumentName) {
  size_t nBefore = null_print_jobs().size();
  HDC hdc = printer_create_dc(kQueue);
  EXPECT_GT(SetAbortProc(hdc, CountingAbortProc), 0);
  DOCINFOA di = Doc("Tintamo: Printing");
  // Would blacken (5,5), which the probes below expect to be white.
  PatBlt(hdc, 0, 0, 100, 100, BLACKNESS);  // before the page: nowhere to draw
  ASSERT_GT(StartDocA(hdc, &di), 0);
  ASSERT_GT(StartPage(hdc), 0);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
  // Covers x 10 to 39 and y 20 to 59. The right and bottom edges are exclusive, hence the probes
  // at (39,59) black and at (40,20) and (10,60) white.
  PatBlt(hdc, 10, 20, 30, 40, PATCOPY);
  // Only 10 by 10 dots fit, since 2460 + 10 = 2470 and 3210 + 10 = 3220. The last dot of the page,
  // (2469,3219), must still be black.
  PatBlt(hdc, 2460, 3210, 100, 100, PATCOPY);  // runs over the printable area's corner
  SelectObject(hdc, old);
  EXPECT_GT(EndPage(hdc), 0);
  PatBlt(hdc, 200, 200, 10, 10, BLACKNESS);  // after the page: nowhere to draw
  EXPECT_GT(EndDoc(hdc), 0);
  EXPECT_GE(g_nAbortCalls, 1);
  EXPECT_EQ(g_hdcAborted, hdc);
  DeleteDC(hdc);

  std::vector<NullPrintJob> jobs = null_print_jobs();
  // Must stop the test on a mismatch, because back() on an empty list is undefined.
  ASSERT_EQ(jobs.size(), nBefore + 1);
  const NullPrintJob& job = jobs.back();
  EXPECT_EQ(job.queue, kQueue);
  EXPECT_EQ(job.title, "Tintamo: Printing");
  // Checked before the probes so that they read inside a buffer of exactly one printable area.
  ASSERT_EQ(job.pixels.size(), 2470u * 3220u);
  struct Probe {
    int x, y;
    uint32_t rgb;
  } const kProbes[] = {{10, 20, 0}, {39, 59, 0}, {40, 20, 0xffffff}, {9, 20, 0xffffff}, {10, 60, 0xffffff},
                       {2460, 3210, 0}, {2469, 3219, 0}, {2459, 3219, 0xffffff}, {5, 5, 0xffffff},
                       {205, 205, 0xffffff}};
  // The mask drops the top byte, so only the colour is compared.
  for (const Probe& p : kProbes) EXPECT_EQ(job.Pixel(p.x, p.y) & 0xffffff, p.rgb) << p.x << "," << p.y;
}

TEST_F(PrinterTest, AServerThatGoesAwayFailsTheDocumentCalls) {
  size_t nBefore = null_print_jobs().size();
  DOCINFOA di = Doc("Story");
  HDC hdc = printer_create_dc(kQueue);
  // The DC was made while the queue existed; the loss must show up at StartDocA.
  null_print_set_queues({});
  EXPECT_EQ(StartDocA(hdc, &di), SP_ERROR);
  DeleteDC(hdc);

  null_print_set_queues({{kQueue, null_paper(300, 2550, 3300, 40)}});
  hdc = printer_create_dc(kQueue);
  ASSERT_GT(StartDocA(hdc, &di), 0);
  ASSERT_GT(StartPage(hdc), 0);
  EXPECT_GT(EndPage(hdc), 0);
  // Set only after the page is complete, so the failure can come from EndDoc alone.
  null_print_fail_submit(true);
  EXPECT_EQ(EndDoc(hdc), SP_ERROR);
  EXPECT_EQ(null_print_jobs().size(), nBefore);
  // SetUp does not reset this switch; left on, it would carry over into later tests.
  null_print_fail_submit(false);
  DeleteDC(hdc);
}

TEST_F(PrinterTest, PrintDlgAResults) {
  PRINTDLGA pd = {};
  // One byte short of the real size, enough to be refused.
  pd.lStructSize = sizeof pd - 1;
  EXPECT_FALSE(PrintDlgA(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0x0001u);  // CDERR_STRUCTSIZE
  EXPECT_FALSE(PrintDlgA(nullptr));

  pd.lStructSize = sizeof pd;
  null_print_choose(0);  // without PD_RETURNDC: a choice, no DC
  EXPECT_TRUE(PrintDlgA(&pd));
  EXPECT_EQ(pd.hDC, (HDC)NULL);
  EXPECT_EQ(CommDlgExtendedError(), 0u);

  pd.Flags = PD_RETURNDC;
  null_print_choose(1);  // the PDF file
  ASSERT_TRUE(PrintDlgA(&pd));
  EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 2480);
  DeleteDC(pd.hDC);

  // The callback stands for the user: it gets the entries and returns the index chosen, here 0 for
  // a queue that it has just removed.
  null_print_choose([](const std::vector<std::string>& /*entries*/) {
    null_print_set_queues({});  // the queue goes while the dialog is open
    return 0;
  });
  EXPECT_FALSE(PrintDlgA(&pd));
  // The field still held the DC deleted above, so the failed call must have cleared it.
  EXPECT_EQ(pd.hDC, (HDC)NULL);
  EXPECT_EQ(CommDlgExtendedError(), 0x100Bu);  // PDERR_PRINTERNOTFOUND

  // A cancelled dialog also returns FALSE; only the extended error of 0 tells it from a failure.
  null_print_choose(-1);
  EXPECT_FALSE(PrintDlgA(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(pd.hDC, (HDC)NULL);
  GlobalFree(pd.hDevNames);  // the caller's, as on Windows
}

struct Names {
  // Copies, so they stay valid after the global block is unlocked or freed.
  std::string driver, device, output;
  WORD wDefault;
};

Names ReadNames(HGLOBAL hDevNames) {
  const DEVNAMES* names = (const DEVNAMES*)GlobalLock(hDevNames);
  // EXPECT with a return by hand, since ASSERT works only in functions returning void.
  EXPECT_TRUE(names);
  if (!names) return {};
  const char* base = (const char*)names;
  Names read = {base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset, names->wDefault};
  GlobalUnlock(hDevNames);
  return read;
}

TEST_F(PrinterTest, PrintDlgANamesTheChoiceInANewDevNames) {
  PRINTDLGA pd = {};
  pd.lStructSize = sizeof pd;
  struct Case {
    int choice;
    const char* device;
    WORD wDefault;
  } const kCases[] = {{0, kQueue, DN_DEFAULTPRN}, {1, "PDF file", 0}};
  for (const Case& c : kCases) {
    // The second round hands in the handle that the first one got back, which is how the freeing
    // of the old block is tested.
    HGLOBAL before = pd.hDevNames;
    null_print_choose(c.choice);
    ASSERT_TRUE(PrintDlgA(&pd));
    ASSERT_NE(pd.hDevNames, (HGLOBAL)NULL);
    if (before) { EXPECT_EQ(GlobalSize(before), 0u); }  // the one given was freed
    Names names = ReadNames(pd.hDevNames);
    EXPECT_EQ(names.driver, "");
    EXPECT_EQ(names.device, c.device);
    EXPECT_EQ(names.output, "");
    EXPECT_EQ(names.wDefault, c.wDefault);
  }
  HGLOBAL kept = pd.hDevNames;
  null_print_choose(-1);
  EXPECT_FALSE(PrintDlgA(&pd));
  // Cancelling neither frees nor replaces the block, so the caller still owns it.
  EXPECT_EQ(pd.hDevNames, kept);
  EXPECT_EQ(ReadNames(kept).device, "PDF file");
  EXPECT_EQ(GlobalFree(kept), (HGLOBAL)NULL);
}

// lpszOutput names the PDF file: a new file only; a queue prints as before.
TEST_F(PrinterTest, ThePdfFileGoesWhereTheDocumentSaysAndNeverOverAFile) {
  WorkFolder folder;
  ASSERT_EQ(mkdir("sub", 0700), 0);
  std::ofstream("kept.pdf") << "a parent's file";
  struct Case {
    const char* queue;
    const char* output;
    // Exact results. An existing file is refused only at EndDoc, while a missing folder already
    // fails StartDocA.
    int startDoc, endDoc;
    const char* written;  // the file that then starts with %PDF-
  } const kCases[] = {
      {nullptr, "sub\\Tintamo - Farm Set.pdf", 1, 1, "sub/Tintamo - Farm Set.pdf"},
      {nullptr, "kept.pdf", 1, SP_ERROR, nullptr},
      {nullptr, "none\\x.pdf", SP_ERROR, SP_ERROR, nullptr},
      {nullptr, "", 1, 1, "Tintamo print 1.pdf"},  // no name: the working folder's numbered file
      {kQueue, "queue.pdf", 1, 1, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.output);
    size_t jobs = null_print_jobs().size();
    HDC hdc = printer_create_dc(c.queue);
    DOCINFOA di = Doc("Tintamo: Printing");
    di.lpszOutput = c.output;
    EXPECT_EQ(StartDocA(hdc, &di), c.startDoc);
    // Results are left unchecked, as they differ by case: after a failed StartDocA there is no
    // document to put a page in.
    StartPage(hdc);
    EndPage(hdc);
    EXPECT_EQ(EndDoc(hdc), c.endDoc);
    DeleteDC(hdc);
    if (c.written) { EXPECT_EQ(FileContents(c.written).compare(0, 5, "%PDF-"), 0); }
    EXPECT_EQ(null_print_jobs().size(), jobs + (c.queue ? 1 : 0));
  }
  EXPECT_EQ(FileContents("kept.pdf"), "a parent's file");
  struct stat st;
  EXPECT_NE(stat("queue.pdf", &st), 0);
  // Had a refused name fallen back to a numbered file, the unnamed document would have become
  // number 2.
  EXPECT_NE(stat("Tintamo print 2.pdf", &st), 0);
}

}  // namespace
