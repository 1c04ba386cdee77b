// The print job: the current page, turned a quarter turn, framed and centred on one sheet.
#pragma once

#include <windows.h>

int PrintPage(HINSTANCE hInstance, HWND hwnd);
// The chooser's printer DC, NULL when cancelled; *lpbPdfFile tells whether it is the PDF file.
HDC GetPrinterDC(HWND hwnd, BOOL* lpbPdfFile = NULL);
BOOL CALLBACK AbortProc(HDC hdc, int nCode);
int PrintDefault(HDC hdc, SHORT xPage, SHORT yPage);
int PrintBanded(HDC hdc, SHORT xPage, SHORT yPage);
