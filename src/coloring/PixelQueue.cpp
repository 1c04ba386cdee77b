#include "coloring/PixelQueue.h"

// The one ring; the fill and the clear never run at the same time.
static PixelPos Ring[PIXEL_QUEUE_SIZE];

PixelQueue::PixelQueue(LONG x, LONG y) : lpRing(Ring), nHead(0), nCount(0) {
  Push(x, y);
}
