/*
 * Loads a named bitmap afresh for each draw, copies it unscaled through a temporary memory DC and
 * deletes it again, so these functions hold no bitmap between calls.
 */
#include "ui/BitmapHelpers.h"

#include "shell/Process.h"

static void DrawNamedBitmap(HDC hdc, LPCSTR lpszName, int x, int y) {
  HBITMAP hbm = LoadBitmapA(hInst, lpszName);
  BITMAP bm = {};
  GetObjectA(hbm, sizeof(bm), &bm);
  HDC hdcMem = CreateCompatibleDC(hdc);
  HGDIOBJ hOld = SelectObject(hdcMem, hbm);
  BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, hdcMem, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC first: DeleteObject fails on a bitmap that is still
  // selected.
  SelectObject(hdcMem, hOld);
  DeleteDC(hdcMem);
  DeleteObject(hbm);
}

int PaintBitmapAt(HDC hdc, LPCSTR lpszName, int x, int y) {
  DrawNamedBitmap(hdc, lpszName, x, y);
  return 1;
}

int DrawBitmapButton(const DRAWITEMSTRUCT* lpDrawItem, LPCSTR lpszDownName, LPCSTR lpszUpName) {
  LPCSTR lpszName = (lpDrawItem->itemState & ODS_SELECTED) ? lpszDownName : lpszUpName;
  DrawNamedBitmap(lpDrawItem->hDC, lpszName, 0, 0);
  return 0;
}

void DeleteBitmapHandle(HBITMAP& hbm) {
  if (hbm) DeleteObject(hbm);
  hbm = NULL;
}
