// The two spreads over a page's colour numbers (nHeight rows of nWidth bytes, bottom row first),
// breadth-first through steps up, down, left and right: the fill's and the clear's.
// Templates over the step so that it is inlined: it runs after every pixel of a fill.
#pragma once

#include <windows.h>

#include "coloring/PixelQueue.h"
#include "pages/ColorTable.h"

const int FILL_FRAME_PIXELS = 2500;  // a frame after every 2,501 pixels taken from the queue

// Recolours every pixel reachable from (x, y) that is neither outline (0) nor already of color.
// step(bFrameDue) runs after every pixel taken from the queue, bFrameDue TRUE when a frame is
// due; it returns FALSE to stop the spread.
template <typename Step>
void SpreadFill(BYTE* lpBits, LONG nWidth, LONG nHeight, LONG x, LONG y, BYTE color, Step step) {
  PixelQueue queue(x, y);
  BYTE* lpTopRow = lpBits + nWidth * (nHeight - 1);  // stored rows run bottom up
  // A neighbour joins the queue and takes the colour at the same moment.
  auto visit = [&](BYTE* lpPixel, LONG nx, LONG ny) {
    if (*lpPixel != COLOR_OUTLINE && *lpPixel != color && queue.Push(nx, ny)) *lpPixel = color;
  };
  int nPixels = 0;
  while (!queue.IsEmpty()) {
    PixelPos pos = queue.Head();
    BYTE* lpAt = lpTopRow - nWidth * pos.y + pos.x;
    if (pos.y - 1 >= 0) visit(lpAt + nWidth, pos.x, pos.y - 1);
    if (pos.y + 1 < nHeight) visit(lpAt - nWidth, pos.x, pos.y + 1);
    if (pos.x - 1 >= 0) visit(lpAt - 1, pos.x - 1, pos.y);
    if (pos.x + 1 < nWidth) visit(lpAt + 1, pos.x + 1, pos.y);
    queue.Pop();
    BOOL bFrameDue = ++nPixels > FILL_FRAME_PIXELS;
    if (bFrameDue) nPixels = 0;
    if (!step(bFrameDue)) return;
  }
  // A pixel is coloured when it is reached from a neighbour, so an area of a single pixel,
  // which has none, is coloured here.
  BYTE* lpClicked = lpBits + nWidth * (nHeight - 1 - y) + x;
  if (*lpClicked != COLOR_OUTLINE) *lpClicked = color;
}

const BYTE MASK_UNVISITED = 1;
const BYTE MASK_VISITED = 225;
const LONG CLEAR_BATCH_DIAGONALS = 6;  // a frame each time the spread has moved 6 diagonals on

// Spreads from the centre over the whole page, outlines included, marking lpMask (all
// MASK_UNVISITED beforehand) and blanking every pixel that is not outline. step(TRUE) runs
// after every batch; it returns FALSE to stop the spread.
template <typename Step>
void SpreadClear(BYTE* lpBits, BYTE* lpMask, LONG nWidth, LONG nHeight, Step step) {
  // The centre: (330, 230) on a 660 x 460 page.
  PixelPos last = {nWidth / 2, nHeight / 2};
  PixelQueue queue(last.x, last.y);
  LONG nTopRow = nWidth * (nHeight - 1);  // stored rows run bottom up
  auto visit = [&](LONG nOffset, LONG nx, LONG ny) {
    if (lpMask[nOffset] != MASK_VISITED && queue.Push(nx, ny)) {
      lpMask[nOffset] = MASK_VISITED;
      if (lpBits[nOffset] != COLOR_OUTLINE) lpBits[nOffset] = COLOR_BLANK;
    }
  };
  LONG nBatchRef = last.x + last.y;
  while (!queue.IsEmpty()) {
    while (!queue.IsEmpty() && last.x + last.y < nBatchRef + CLEAR_BATCH_DIAGONALS) {
      last = queue.Head();
      LONG nAt = nTopRow - nWidth * last.y + last.x;
      if (last.y - 1 >= 0) visit(nAt + nWidth, last.x, last.y - 1);
      if (last.y + 1 < nHeight) visit(nAt - nWidth, last.x, last.y + 1);
      if (last.x - 1 >= 0) visit(nAt - 1, last.x - 1, last.y);
      if (last.x + 1 < nWidth) visit(nAt + 1, last.x + 1, last.y);
      queue.Pop();
    }
    nBatchRef = last.x + last.y;
    if (!step(TRUE)) return;
  }
}
