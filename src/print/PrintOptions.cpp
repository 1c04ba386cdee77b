/*
 * Runs the dialog that picks one of three print methods, keeping the choice in a shared int and a
 * small file. Opening checks the current method's button, a click moves the check, and OK saves
 * before closing; Cancel closes with the stored choice unchanged.
 */
#include "print/PrintOptions.h"

#include "shell/Process.h"
#include "ui/BitmapHelpers.h"
#include "ui/DialogTemplates.h"
#include "ui/Dialogs.h"

int nPrintOption = 0;
const char szPrinterFile[] = "printer.dta";

namespace {

// The option is the button id's offset from the first, so the ids must run in the order of the
// PRINT_ values. With no button checked, the old value stays and is written again.
void SaveChosenOption(HWND hwnd) {
  for (int nOption = 0; nOption <= 2; nOption++) {
    if (SendDlgItemMessageA(hwnd, IDC_OPTION_DEFAULT + nOption, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      nPrintOption = nOption;
      break;
    }
  }
  HFILE hFile = OnlyDiskFile(_lopen(szPrinterFile, OF_READWRITE | OF_SHARE_DENY_WRITE));
  if (hFile == HFILE_ERROR) hFile = OnlyDiskFile(_lcreat(szPrinterFile, 0));
  if (hFile == HFILE_ERROR) return;
  _lwrite(hFile, (LPCSTR)&nPrintOption, sizeof nPrintOption);
  _lclose(hFile);
}
}  // namespace

INT_PTR CALLBACK PrintOptionsDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  static const BitmapButtonLook Buttons[] = {{IDOK, "OKButtonDown", "OKButtonUp"}};
  INT_PTR nResult;
  if (AnswerDialogLook(hwnd, message, wParam, lParam, Buttons, 1, &nResult)) return nResult;
  switch (message) {
    case WM_INITDIALOG:
      PlaceDialog(hwnd, DIALOG_PRINT_OPTIONS, 0);
      // The value was read raw from the file; one outside 0 to 2 leaves the buttons unchecked.
      if (nPrintOption >= PRINT_DEFAULT && nPrintOption <= PRINT_ALTERNATE2) {
        CheckRadioButton(hwnd, IDC_OPTION_DEFAULT, IDC_OPTION_ALTERNATE2, IDC_OPTION_DEFAULT + nPrintOption);
      }
      return 1;
    case WM_ERASEBKGND:
      PaintBitmapAt((HDC)wParam, "IntroBackGrd", 0, 0);
      PaintBitmapAt((HDC)wParam, "AboutTextFrame", 18, 20);
      PaintBitmapAt((HDC)wParam, "PrintOptions", 54, 82);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) >= IDC_OPTION_DEFAULT && LOWORD(wParam) <= IDC_OPTION_ALTERNATE2) {
        CheckRadioButton(hwnd, IDC_OPTION_DEFAULT, IDC_OPTION_ALTERNATE2, LOWORD(wParam));
        return 1;
      }
      if (LOWORD(wParam) == IDOK) {
        SaveChosenOption(hwnd);
        EndDialog(hwnd, 1);
        return 1;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hwnd, 2);
        return 1;
      }
      return 0;
  }
  return 0;
}
