#include "coloring/Spread.h"

#include "coloring/PixelQueue.h"
#include "pages/ColorTable.h"

void SpreadFill(BYTE* lpBits, LONG nWidth, LONG nHeight, LONG x, LONG y, BYTE color,
                SPREADSTEPPROC lpfnStep) {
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
    if (!lpfnStep(TRUE)) return;
  }
}
