// The one page image in memory, its two work buffers and the page palette.
#pragma once

#include <windows.h>

#include "pages/ColorTable.h"

const int PAGE_WIDTH = 660;
const int PAGE_HEIGHT = 460;
const DWORD PAGE_PIXELS = PAGE_WIDTH * PAGE_HEIGHT;
const DWORD PRINT_PIXELS = 312624;      // 468 x 668, the page turned with a 4-pixel margin
const int PAGE_X = 70;                  // where the page is drawn in the window
const int PAGE_Y = 70;

// The info header and the 256-entry palette as one 1064-byte block.
struct PAGEINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

extern BITMAPFILEHEADER bmfhDib;  // bfReserved1 is the page's blank flag
extern PAGEINFO bmiDib;
extern BYTE* lpDib;               // colour numbers, bottom row first
extern BYTE* lpDibClear;
extern BYTE* lpDibPrint;

extern ColorEntry PalTable[256];

// Offset into lpDib of the picture pixel (x, y), counted from the top left.
inline DWORD PixelOffset(int x, int y) {
  return (DWORD)(bmiDib.bmiHeader.biWidth * (bmiDib.bmiHeader.biHeight - 1 - y) + x);
}

// What a failed allocation asks before it gives up: nonzero to try again.
typedef int (*MEMORYHANDLER)(DWORD dwSize);

MEMORYHANDLER SetMemoryHandler(MEMORYHANDLER lpfnHandler);  // returns the handler it replaces
MEMORYHANDLER GetMemoryHandler();

int AllocPageBuffers();
void FreePageBuffers();  // frees the three blocks that are held and clears their pointers
void* AllocLocked(DWORD dwSize);
void FreeLocked(void* lpBlock);
int BuildPalette();
int BlitPage(HDC hdc);
