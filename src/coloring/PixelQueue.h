// First-in first-out queue of pixel positions shared by the fill and the clear: one ring,
// allocated once, large enough for every pixel of a page plus the start pixel taken twice.
#pragma once

#include <windows.h>

struct PixelPos {
  LONG x;
  LONG y;
};

const LONG PIXEL_QUEUE_SIZE = 660 * 460 + 1;

class PixelQueue {
 public:
  PixelQueue(LONG x, LONG y);  // holds (x, y)
  BOOL IsEmpty() const { return nCount == 0; }
  const PixelPos& Head() const { return lpRing[nHead]; }
  void Pop() {
    nHead = nHead + 1 == PIXEL_QUEUE_SIZE ? 0 : nHead + 1;
    nCount--;
  }
  // FALSE when the ring is full; the position is then not queued.
  BOOL Push(LONG x, LONG y) {
    if (nCount == PIXEL_QUEUE_SIZE) return FALSE;
    LONG nTail = nHead + nCount;
    if (nTail >= PIXEL_QUEUE_SIZE) nTail -= PIXEL_QUEUE_SIZE;
    lpRing[nTail].x = x;
    lpRing[nTail].y = y;
    nCount++;
    return TRUE;
  }

 private:
  PixelPos* lpRing;
  LONG nHead;
  LONG nCount;
};
