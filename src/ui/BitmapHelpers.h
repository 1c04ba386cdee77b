// Named bitmap resources copied whole onto a device context.
#pragma once

#include <windows.h>

int PaintBitmapAt(HDC hdc, LPCSTR lpszName, int x, int y);
int DrawBitmapButton(const DRAWITEMSTRUCT* lpDrawItem, LPCSTR lpszDownName, LPCSTR lpszUpName);
