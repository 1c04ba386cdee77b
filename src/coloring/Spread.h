// The two spreads over a page's colour numbers (nHeight rows of nWidth bytes, bottom row first),
// breadth-first through steps up, down, left and right: the fill's and the clear's.
// Templates over the step so that it is inlined: it runs after every pixel of a fill.
#pragma once

#include <stddef.h>
#include <windows.h>

#include "coloring/PixelQueue.h"
#include "pages/ColorTable.h"

// Calls visit(offset, x, y) for the neighbours of pos inside the page, in the order above,
// below, left, right; offset is the neighbour's byte in the page (stored rows run bottom up).
template <typename Visit>
void VisitNeighbours(PixelPos pos, LONG nWidth, LONG nHeight, Visit& visit) {
  ptrdiff_t nAt = (ptrdiff_t)nWidth * (nHeight - 1 - pos.y) + pos.x;
  if (pos.y - 1 >= 0) visit(nAt + nWidth, pos.x, pos.y - 1);
  if (pos.y + 1 < nHeight) visit(nAt - nWidth, pos.x, pos.y + 1);
  if (pos.x - 1 >= 0) visit(nAt - 1, pos.x - 1, pos.y);
  if (pos.x + 1 < nWidth) visit(nAt + 1, pos.x + 1, pos.y);
}

// The rest of a spread under way, run to its end at once with no more steps (while the spread's
// own loop waits in a step); a spread hands it to its onStart hook.
struct SpreadRest {
  void (*fnRun)(void* lpRest);
  void* lpRest;

  template <typename Rest>
  static SpreadRest Of(Rest& rest) {
    return {[](void* lp) { (*(Rest*)lp)(); }, &rest};
  }
};
typedef void (*SpreadStartHook)(SpreadRest rest);

const int FILL_FRAME_PIXELS = 2500;  // a frame after every 2,501 pixels taken from the queue

// Recolours every pixel reachable from (x, y) that is neither outline (0) nor already of color.
// step(bFrameDue) runs after every pixel taken from the queue, bFrameDue TRUE when a frame is
// due; it returns FALSE to stop the spread.
template <typename Step>
void SpreadFill(BYTE* lpBits, LONG nWidth, LONG nHeight, LONG x, LONG y, BYTE color, Step step,
                SpreadStartHook onStart = nullptr) {
  PixelQueue queue(x, y);
  // A neighbour joins the queue and takes the colour at the same moment.
  auto visit = [&](ptrdiff_t nOffset, LONG nx, LONG ny) {
    BYTE& pixel = lpBits[nOffset];
    if (pixel != COLOR_OUTLINE && pixel != color && queue.Push(nx, ny)) pixel = color;
  };
  // A pixel is coloured when it is reached from a neighbour, so an area of a single pixel,
  // which has none, is coloured at the end.
  auto colourClicked = [&] {
    BYTE* lpClicked = lpBits + nWidth * (nHeight - 1 - y) + x;
    if (*lpClicked != COLOR_OUTLINE) *lpClicked = color;
  };
  auto rest = [&] {
    for (; !queue.IsEmpty(); queue.Pop()) VisitNeighbours(queue.Head(), nWidth, nHeight, visit);
    colourClicked();
  };
  if (onStart) onStart(SpreadRest::Of(rest));
  int nPixels = 0;
  while (!queue.IsEmpty()) {
    VisitNeighbours(queue.Head(), nWidth, nHeight, visit);
    queue.Pop();
    BOOL bFrameDue = ++nPixels > FILL_FRAME_PIXELS;
    if (bFrameDue) nPixels = 0;
    if (!step(bFrameDue)) return;
  }
  colourClicked();
}

const BYTE MASK_UNVISITED = 1;
const BYTE MASK_VISITED = 225;
const LONG CLEAR_BATCH_DIAGONALS = 6;  // a frame each time the spread has moved 6 diagonals on

// Spreads from the centre over the whole page, outlines included, marking lpMask (all
// MASK_UNVISITED beforehand) and blanking every pixel that is not outline. step(TRUE) runs
// after every batch; it returns FALSE to stop the spread.
template <typename Step>
void SpreadClear(BYTE* lpBits, BYTE* lpMask, LONG nWidth, LONG nHeight, Step step, SpreadStartHook onStart = nullptr) {
  // The centre: (330, 230) on a 660 x 460 page.
  PixelPos last = {nWidth / 2, nHeight / 2};
  PixelQueue queue(last.x, last.y);
  auto visit = [&](ptrdiff_t nOffset, LONG nx, LONG ny) {
    if (lpMask[nOffset] != MASK_VISITED && queue.Push(nx, ny)) {
      lpMask[nOffset] = MASK_VISITED;
      if (lpBits[nOffset] != COLOR_OUTLINE) lpBits[nOffset] = COLOR_BLANK;
    }
  };
  auto rest = [&] {
    for (; !queue.IsEmpty(); queue.Pop()) VisitNeighbours(queue.Head(), nWidth, nHeight, visit);
  };
  if (onStart) onStart(SpreadRest::Of(rest));
  LONG nBatchRef = last.x + last.y;
  while (!queue.IsEmpty()) {
    while (!queue.IsEmpty() && last.x + last.y < nBatchRef + CLEAR_BATCH_DIAGONALS) {
      last = queue.Head();
      VisitNeighbours(last, nWidth, nHeight, visit);
      queue.Pop();
    }
    nBatchRef = last.x + last.y;
    if (!step(TRUE)) return;
  }
}
