/*
 * Computes the place and size of the turned page on the sheet and turns its pixels, without
 * drawing.
 */
#include "print/PrintLayout.h"

#include "pages/ColorTable.h"
#include "print/PrintOptions.h"

namespace {
const BYTE COLOR_WHITE = 56;

// Rounds down for negative numbers too: -3 gives -2, where plain division gives -1.
int FloorHalf(int n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }
}  // namespace

PrintLayout ComputePrintLayout(int nOption, SHORT xPage, SHORT yPage, int W, int H) {
  PrintLayout layout = {};
  if (nOption == PRINT_ALTERNATE2) {
    // A sheet 3300 pixels high gives 2970 / 666 = 4, so the height is 2664, y is 318 and the lower
    // band starts at 1650. The minimum of 3 can exceed a small sheet and make the offsets
    // negative.
    int s = (yPage * 9 / 10) / (W + 6);
    if (s > 20) s = 20;
    if (s < 3) s = 3;
    layout.nScale = s;
    layout.nHeight = s * (W + 6);
    layout.nWidth = s * (H + 6);
    layout.y = FloorHalf(yPage - layout.nHeight);
    layout.x = FloorHalf(xPage - layout.nWidth);
    layout.yBandB = layout.y + ((W + 6) / 2) * s;
    return layout;
  }
  layout.nHeight = (yPage / 4) * 3;
  layout.y = (yPage - layout.nHeight) / 2;
  if (nOption == PRINT_DEFAULT) {
    layout.nWidth = (H + 8) * layout.nHeight / (W + 8);
  } else {
    layout.nWidth = (H + 6) * layout.nHeight / (W + 6);
    layout.yBandB = layout.y + layout.nHeight / 2;
  }
  layout.x = (xPage - layout.nWidth) / 2;
  return layout;
}

void RotatePage(const BYTE* lpPage, BYTE* lpTurned, int W, int H) {
  for (int x = 0; x < W; x++) {
    for (int y = 0; y < H; y++) {
      BYTE p = lpPage[y * W + x];
      if (p == COLOR_BLANK) p = COLOR_WHITE;
      // The buffers must differ. The first byte, bottom left, lands at H - 1, bottom right.
      lpTurned[x * H + (H - 1 - y)] = p;
    }
  }
}
