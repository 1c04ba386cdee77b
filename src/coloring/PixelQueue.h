// First-in first-out queue of pixel positions shared by the fill and the clear: one array,
// allocated once, large enough for every pixel of a page plus the start pixel taken twice. A
// spread appends each pixel at most once (the start pixel twice), so a queue never wraps.
#pragma once

#include <windows.h>

#include "pages/PageStore.h"

struct PixelPos {
  LONG x;
  LONG y;
};

const LONG PIXEL_QUEUE_SIZE = PAGE_PIXELS + 1;

class PixelQueue {
 public:
  PixelQueue(LONG x, LONG y);  // holds (x, y)
  BOOL IsEmpty() const { return nHead == nTail; }
  const PixelPos& Head() const { return lpEntries[nHead]; }
  void Pop() { nHead++; }
  // FALSE once PIXEL_QUEUE_SIZE positions have been appended; the position is then not queued.
  BOOL Push(LONG x, LONG y) {
    if (nTail == PIXEL_QUEUE_SIZE) return FALSE;
    lpEntries[nTail].x = x;
    lpEntries[nTail].y = y;
    nTail++;
    return TRUE;
  }

 private:
  PixelPos* lpEntries;
  LONG nHead;
  LONG nTail;
};
