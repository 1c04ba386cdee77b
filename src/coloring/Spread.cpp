#include "coloring/Spread.h"

#include "coloring/PixelQueue.h"
#include "pages/ColorTable.h"

void SpreadFill(BYTE* lpBits, LONG nWidth, LONG nHeight, LONG x, LONG y, BYTE color,
                SPREADSTEPPROC lpfnStep) {
  PixelQueue queue(x, y);
  // A neighbour joins the queue and takes the colour at the same moment.
  auto visit = [&](LONG nx, LONG ny) {
    BYTE* lpPixel = lpBits + nWidth * (nHeight - 1 - ny) + nx;
    if (*lpPixel != COLOR_OUTLINE && *lpPixel != color && queue.Push(nx, ny)) *lpPixel = color;
  };
  int nPixels = 0;
  while (!queue.IsEmpty()) {
    PixelPos pos = queue.Head();
    if (pos.y - 1 >= 0) visit(pos.x, pos.y - 1);
    if (pos.y + 1 < nHeight) visit(pos.x, pos.y + 1);
    if (pos.x - 1 >= 0) visit(pos.x - 1, pos.y);
    if (pos.x + 1 < nWidth) visit(pos.x + 1, pos.y);
    queue.Pop();
    BOOL bFrameDue = ++nPixels > FILL_FRAME_PIXELS;
    if (bFrameDue) nPixels = 0;
    if (!lpfnStep(bFrameDue)) return;
  }
  // A pixel is coloured when it is reached from a neighbour, so an area of a single pixel,
  // which has none, is coloured here.
  BYTE* lpClicked = lpBits + nWidth * (nHeight - 1 - y) + x;
  if (*lpClicked != COLOR_OUTLINE) *lpClicked = color;
}

void SpreadClear(BYTE* lpBits, BYTE* lpMask, LONG nWidth, LONG nHeight, SPREADSTEPPROC lpfnStep) {
  // The centre: (330, 230) on a 660 x 460 page.
  PixelPos last = {nWidth / 2, nHeight / 2};
  PixelQueue queue(last.x, last.y);
  auto visit = [&](LONG nx, LONG ny) {
    DWORD nOffset = nWidth * (nHeight - 1 - ny) + nx;
    if (lpMask[nOffset] != MASK_VISITED && queue.Push(nx, ny)) {
      lpMask[nOffset] = MASK_VISITED;
      if (lpBits[nOffset] != COLOR_OUTLINE) lpBits[nOffset] = COLOR_BLANK;
    }
  };
  LONG nBatchRef = last.x + last.y;
  while (!queue.IsEmpty()) {
    while (!queue.IsEmpty() && last.x + last.y < nBatchRef + CLEAR_BATCH_DIAGONALS) {
      last = queue.Head();
      if (last.y - 1 >= 0) visit(last.x, last.y - 1);
      if (last.y + 1 < nHeight) visit(last.x, last.y + 1);
      if (last.x - 1 >= 0) visit(last.x - 1, last.y);
      if (last.x + 1 < nWidth) visit(last.x + 1, last.y);
      queue.Pop();
    }
    nBatchRef = last.x + last.y;
    if (!lpfnStep(TRUE)) return;
  }
}
