// PrintDlgA: the printer chooser over the driver's print queues and a PDF file, and the printer
// device context of the choice.
#include <commdlg.h>

#include <string>
#include <vector>

#include "comdlg32/chooser.h"
#include "drv/drv.h"
#include "drv/print.h"
#include "gdi32/printer.h"

namespace {
const DWORD CDERR_STRUCTSIZE = 0x0001;
const DWORD PDERR_PRINTERNOTFOUND = 0x100B;
const char kPdfEntry[] = "PDF file";
const size_t kMaxQueuesShown = 5;  // the chooser's buttons fit the 600-pixel screen
DWORD g_lastError = 0;

BOOL Fail(DWORD error) {
  g_lastError = error;
  return FALSE;
}
}  // namespace

BOOL WINAPI PrintDlgA(LPPRINTDLGA pPD) {
  if (!pPD || pPD->lStructSize != sizeof(PRINTDLGA)) return Fail(CDERR_STRUCTSIZE);
  pPD->hDC = NULL;
  const DrvPrint* print = drv().print;
  std::vector<std::string> entries = print ? print->queues() : std::vector<std::string>();
  if (entries.size() > kMaxQueuesShown) entries.resize(kMaxQueuesShown);
  size_t nQueues = entries.size();
  entries.push_back(kPdfEntry);

  int choice = print && print->scripted_choice ? print->scripted_choice(entries) : -2;
  if (choice == -2) choice = RunPrinterChooser(pPD->hwndOwner, entries);
  if (choice < 0 || choice >= (int)entries.size()) return Fail(0);  // cancelled

  if (pPD->Flags & PD_RETURNDC) {
    pPD->hDC = printer_create_dc((size_t)choice < nQueues ? entries[choice].c_str() : nullptr);
    if (!pPD->hDC) return Fail(PDERR_PRINTERNOTFOUND);
  }
  g_lastError = 0;
  return TRUE;
}

DWORD WINAPI CommDlgExtendedError(void) { return g_lastError; }
