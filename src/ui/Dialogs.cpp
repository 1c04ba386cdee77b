/*
 * Answers the messages of three modal dialogs that share one look, bitmap buttons over a painted
 * backdrop. Each procedure first offers a message to AnswerDialogLook and handles only what that
 * declines: placing and fonts at the start, the backdrop, and the button commands. The Info dialog
 * opens About and, once a procedure has been set for it, Printing Options as nested modal dialogs.
 * bBusy is 1 from the start of Info or Ending until the command that closes it.
 */
#include "ui/Dialogs.h"

#include "pages/KeptPages.h"
#include "shell/Process.h"
#include "ui/BitmapHelpers.h"
#include "ui/DialogSwitch.h"
#include "ui/DialogTemplates.h"
#include "ui/Fonts.h"

namespace {
// Indexes into PointSizes, not sizes: 12 points is entry 3 because entry 2 is 11 points.
const int FONT_8_POINTS = 0;
const int FONT_10_POINTS = 1;
const int FONT_12_POINTS = 3;

// The control only borrows the font, which stays owned by its FontSet; with NULL it uses the
// system font.
void SetControlFont(HWND hwnd, int nId, HFONT hFont) {
  SendDlgItemMessageA(hwnd, nId, WM_SETFONT, (WPARAM)hFont, FALSE);
}
}  // namespace

static DLGPROC lpfnPrintOptionsDlgProc = NULL;

void SetPrintOptionsDialog(DLGPROC lpfnDialogProc) { lpfnPrintOptionsDlgProc = lpfnDialogProc; }

// Windows does not delete a brush returned for a colour message, so one shared handle can serve
// each call.
HBRUSH TransparentCtlColor(HDC hdc) {
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(0, 0, 0));
  return hbrHollow;
}

BOOL AnswerDialogLook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const BitmapButtonLook* lpButtons, int nButtons,
                      INT_PTR* lpResult) {
  switch (message) {
    case WM_DRAWITEM:
      for (int i = 0; i < nButtons; i++) {
        // Id 0 matches whatever button is being drawn, so such an entry must come after the
        // specific ones.
        if (lpButtons[i].nId != 0 && lpButtons[i].nId != wParam) continue;
        DrawBitmapButton((const DRAWITEMSTRUCT*)lParam, lpButtons[i].lpszDown, lpButtons[i].lpszUp);
        break;
      }
      *lpResult = 0;
      return TRUE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      *lpResult = (INT_PTR)TransparentCtlColor((HDC)wParam);
      return TRUE;
    case WM_SETCURSOR:
      *lpResult = TRUE;
      // The switch decides whether the message is used up; on FALSE the caller ignores *lpResult
      // and goes on.
      return DialogSwitchOnDisabled(hwnd, lParam);
  }
  return FALSE;
}

void PlaceDialog(HWND hwnd, int nList, int dy) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  int nWidth = rc.right - rc.left;
  int nHeight = rc.bottom - rc.top;
  // Centred, then shifted down by dy: on an 800 wide screen a 300 wide dialog starts at x = 250.
  MoveWindow(hwnd, (SCREEN_WIDTH - nWidth) / 2, (SCREEN_HEIGHT - nHeight) / 2 + dy, nWidth, nHeight, FALSE);
  // A negative list leaves the fonts to the caller, as the About dialog does.
  if (nList < 0) return;
  HFONT hFont = GetFont(&FontsArialBold, FONT_10_POINTS);
  for (const DialogItem* lpItem = DialogItemTables[nList]; lpItem->lpszClass; lpItem++) {
    SetControlFont(hwnd, lpItem->nId, hFont);
  }
}

INT_PTR CALLBACK InfoDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  static const BitmapButtonLook Buttons[] = {
      {IDC_ABOUT, "AboutDown", "AboutUp"}, {IDC_PRINT_OPTIONS, "PrintOptDown", "PrintOptUp"}, {IDOK, "DoneBtnDown", "DoneBtnUp"}};
  INT_PTR nResult;
  if (AnswerDialogLook(hwnd, message, wParam, lParam, Buttons, 3, &nResult)) return nResult;
  switch (message) {
    case WM_INITDIALOG:
      PlaceDialog(hwnd, DIALOG_INFO, 0);
      bBusy = 1;
      return 1;
    case WM_ERASEBKGND:
      PaintBitmapAt((HDC)wParam, "IntroBackGrd", 0, 0);
      // Nonzero tells Windows the background is done, so it does not erase over the bitmap.
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(hwnd, LOWORD(wParam));
        bBusy = 0;
        return 1;
      }
      if (LOWORD(wParam) == IDC_ABOUT) {
        RunDialog(hwnd, DIALOG_ABOUT, AboutDlgProc, 0);
        return 1;
      }
      // With no procedure set, the click falls through to the 0 below and nothing opens.
      if (LOWORD(wParam) == IDC_PRINT_OPTIONS && lpfnPrintOptionsDlgProc) {
        RunDialog(hwnd, DIALOG_PRINT_OPTIONS, lpfnPrintOptionsDlgProc, 0);
        return 1;
      }
      return 0;
  }
  return 0;
}

// Leaves bBusy alone: it runs on top of Info, which still holds it at 1.
INT_PTR CALLBACK AboutDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  static const BitmapButtonLook Buttons[] = {{0, "OKButtonDown", "OKButtonUp"}};
  INT_PTR nResult;
  if (AnswerDialogLook(hwnd, message, wParam, lParam, Buttons, 1, &nResult)) return nResult;
  switch (message) {
    case WM_INITDIALOG: {
      PlaceDialog(hwnd, -1, 0);
      HFONT hBold12 = GetFont(&FontsArialBold, FONT_12_POINTS);
      HFONT hPlain8 = GetFont(&FontsArial, FONT_8_POINTS);
      SetControlFont(hwnd, 2501, hBold12);
      SetControlFont(hwnd, 2509, hBold12);
      SetControlFont(hwnd, 2510, hPlain8);
      SetControlFont(hwnd, 2519, hPlain8);
      SetControlFont(hwnd, 2520, hPlain8);
      SetControlFont(hwnd, 2521, hPlain8);
      // The lines in the interface language: each text control's string of the same id.
      static const int TextIds[] = {2501, 2502, 2503, 2519, 2520, 2521, 2510, 2509};
      for (int nId : TextIds) {
        LPCSTR lpszText = LoadStr((WORD)nId, 0);
        // An empty string keeps the text the template gave the control.
        if (lpszText[0]) SetDlgItemTextA(hwnd, nId, lpszText);
      }
      return 1;
    }
    case WM_ERASEBKGND:
      PaintBitmapAt((HDC)wParam, "IntroBackGrd", 0, 0);
      PaintBitmapAt((HDC)wParam, "AboutTextFrame", 18, 20);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(hwnd, LOWORD(wParam));
        return 1;
      }
      return 0;
  }
  return 0;
}

INT_PTR CALLBACK EndingDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  static const BitmapButtonLook Buttons[] = {{0, "QuitBtnDnEnd", "QuitBtnUpEnd"}};
  INT_PTR nResult;
  if (AnswerDialogLook(hwnd, message, wParam, lParam, Buttons, 1, &nResult)) return nResult;
  switch (message) {
    case WM_INITDIALOG:
      PlaceDialog(hwnd, DIALOG_ENDING, 0);
      bBusy = 1;
      return 1;
    case WM_ERASEBKGND:
      // The promise that the pictures are kept only when it holds.
      PaintBitmapAt((HDC)wParam, AllPagesStored() ? "EndingScrn" : "EndingScrnNotKept", 0, 0);
      return 1;
    case WM_COMMAND:
      // Unlike in the other two, IDCANCEL is left unanswered, so Escape does not end this dialog.
      if (LOWORD(wParam) == IDOK) {
        EndDialog(hwnd, 1);
        bBusy = 0;
        return 1;
      }
      return 0;
  }
  return 0;
}
