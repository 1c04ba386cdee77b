// The print method chosen in the Printing Options dialog, kept in "printer.dta".
#pragma once

#include <windows.h>

const int PRINT_DEFAULT = 0;
const int PRINT_ALTERNATE1 = 1;
const int PRINT_ALTERNATE2 = 2;

extern int nPrintOption;
extern const char szPrinterFile[];  // "printer.dta"

INT_PTR CALLBACK PrintOptionsDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
