// Named bitmap resources copied whole onto a device context, and the release of a held bitmap.
#pragma once

#include <windows.h>

int PaintBitmapAt(HDC hdc, LPCSTR lpszName, int x, int y);
int DrawBitmapButton(const DRAWITEMSTRUCT* lpDrawItem, LPCSTR lpszDownName, LPCSTR lpszUpName);
// Deletes the bitmap if there is one and clears the handle.
void DeleteBitmapHandle(HBITMAP& hbm);
