/*
 * Builds the page palette and copies the page image to a device context. Both functions work on
 * the one global header and pixel buffer.
 */
#include "pages/PageStore.h"

BITMAPFILEHEADER bmfhDib;
PAGEINFO bmiDib;
BYTE* lpDib = NULL;
BYTE* lpDibClear = NULL;
BYTE* lpDibPrint = NULL;

ColorEntry PalTable[256];

int BuildPalette() {
  for (int i = 0; i < 256; i++) {
    ColorEntry entry = {0, 0, 0, 0};
    if (i < nColors) entry = ColorTable[i];
    // Entry 255 ends up white whether or not ColorTable reaches that far; entries past nColors
    // stay black.
    if (i == 255) entry = {255, 255, 255, 0};
    PalTable[i] = entry;
  }
  for (int i = 0; i < 256; i++) {
    bmiDib.bmiColors[i].rgbRed = PalTable[i].red;
    bmiDib.bmiColors[i].rgbGreen = PalTable[i].green;
    bmiDib.bmiColors[i].rgbBlue = PalTable[i].blue;
  }
  return 1;
}

int BlitPage(HDC hdc) {
  if (!lpDib) return 0;
  LONG nWidth = bmiDib.bmiHeader.biWidth;
  LONG nHeight = bmiDib.bmiHeader.biHeight;
  StretchDIBits(hdc, PAGE_X, PAGE_Y, nWidth, nHeight, 0, 0, nWidth, nHeight, lpDib, (const BITMAPINFO*)&bmiDib,
                DIB_RGB_COLORS, SRCCOPY);
  return 1;
}
