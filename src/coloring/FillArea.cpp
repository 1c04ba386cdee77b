#include "coloring/FillArea.h"

#include "coloring/PixelQueue.h"
#include "coloring/RandomNoRepeat.h"
#include "pages/PageStore.h"
#include "sound/SoundEffects.h"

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
}

static BOOL FillStep(BOOL bFrameDue) {
  ReadAnimationTick();
  if (bFrameDue) AnimationFrame(SOUND_FILL_LOOP);
  return PassOneMessage();
}

void FillArea(int x, int y, int color) {
  PlayWave(RandomNoRepeat(SOUND_FILL_FIRST, SOUND_FILL_LAST));
  StartAnimation();
  SpreadFill(lpDib, bmiDib.bmiHeader.biWidth, bmiDib.bmiHeader.biHeight, x, y, (BYTE)color,
             FillStep);
  EndAnimation();
}
