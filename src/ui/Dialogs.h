// The Info, About and Ending dialogs and the helpers every dialog of the system uses.
#pragma once

#include <windows.h>

HBRUSH TransparentCtlColor(HDC hdc);
void PlaceDialog(HWND hwnd, int nList, int dy);

// The Printing Options dialog that the Info dialog opens, handed over at start-up.
void SetPrintOptionsDialog(DLGPROC lpfnDialogProc);

INT_PTR CALLBACK InfoDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EndingDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
