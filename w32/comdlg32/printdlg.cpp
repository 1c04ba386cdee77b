// PrintDlgA: the printer chooser over the driver's print queues and a PDF file, and the printer
// device context of the choice.
#include <commdlg.h>

#include <string.h>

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

// A DEVNAMES block of the chosen entry: no driver name, the entry as the device, no port.
HGLOBAL DeviceNames(const std::string& device, bool isDefault) {
  const WORD header = sizeof(DEVNAMES);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header + device.size() + 3);
  DEVNAMES* names = block ? (DEVNAMES*)GlobalLock(block) : nullptr;
  if (!names) return block;
  names->wDriverOffset = header;
  names->wDeviceOffset = header + 1;
  names->wOutputOffset = (WORD)(header + device.size() + 2);
  names->wDefault = isDefault ? DN_DEFAULTPRN : 0;
  memcpy((char*)names + names->wDeviceOffset, device.c_str(), device.size() + 1);
  GlobalUnlock(block);
  return block;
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

  if (pPD->hDevNames) GlobalFree(pPD->hDevNames);
  pPD->hDevNames = DeviceNames(entries[choice], choice == 0);
  if (pPD->Flags & PD_RETURNDC) {
    pPD->hDC = printer_create_dc((size_t)choice < nQueues ? entries[choice].c_str() : nullptr);
    if (!pPD->hDC) return Fail(PDERR_PRINTERNOTFOUND);
  }
  g_lastError = 0;
  return TRUE;
}

DWORD WINAPI CommDlgExtendedError(void) { return g_lastError; }
