// The print job: the current page, turned a quarter turn, framed and centred on one sheet.
#pragma once

#include <windows.h>

int PrintPage(HINSTANCE hInstance, HWND hwnd);
HDC GetPrinterDC(HWND hwnd);
BOOL CALLBACK AbortProc(HDC hdc, int nCode);
int PrintDefault(HDC hdc, SHORT xPage, SHORT yPage);
int PrintBanded(HDC hdc, SHORT xPage, SHORT yPage);
