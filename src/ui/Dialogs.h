// The Info, About and Ending dialogs and the helpers every dialog of the system uses.
#pragma once

#include <windows.h>

HBRUSH TransparentCtlColor(HDC hdc);
void PlaceDialog(HWND hwnd, int nList, int dy);

// An owner-drawn button of a dialog and its two bitmaps; id 0 stands for every button.
struct BitmapButtonLook {
  WPARAM nId;
  LPCSTR lpszDown;
  LPCSTR lpszUp;
};

// The messages every dialog of the system answers alike: its owner-drawn buttons drawn from
// their bitmaps (the first look whose id matches) and its controls shown transparent on the
// painted backdrop; in scan mode a click on the dialog while a box over it runs is that box's
// switch. TRUE when the message is one of them, with the procedure's answer in *lpResult.
BOOL AnswerDialogLook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const BitmapButtonLook* lpButtons, int nButtons,
                      INT_PTR* lpResult);

// The Printing Options dialog that the Info dialog opens, handed over at start-up.
void SetPrintOptionsDialog(DLGPROC lpfnDialogProc);

INT_PTR CALLBACK InfoDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EndingDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
