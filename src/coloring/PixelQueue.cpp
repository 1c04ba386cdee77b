#include "coloring/PixelQueue.h"

// The one array; the fill and the clear never run at the same time.
static PixelPos Entries[PIXEL_QUEUE_SIZE];

PixelQueue::PixelQueue(LONG x, LONG y) : lpEntries(Entries), nHead(0), nTail(0) {
  Push(x, y);
}
