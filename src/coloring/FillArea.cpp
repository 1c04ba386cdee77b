/*
 * Recolours an area with sound: the step runs after every pixel, but draws only when a frame is
 * due.
 */
#include "coloring/FillArea.h"

#include "coloring/Animation.h"

#include "coloring/RandomNoRepeat.h"
#include "pages/PageStore.h"
#include "sound/SoundEffects.h"

static BOOL FillStep(BOOL bFrameDue) {
  ReadAnimationTick();
  if (bFrameDue) AnimationFrame(SOUND_FILL_LOOP);
  return PassOneMessageOnNewTick();
}

// 0 marks a page that holds colour, which Clear works on.
static void NoteFillRest(SpreadRest rest) { SetAnimationRest(rest, 0); }

void FillArea(int x, int y, int color) {
  PlayWave(RandomNoRepeat(SOUND_FILL_FIRST, SOUND_FILL_LAST));
  StartAnimation();
  SpreadFill(lpDib, bmiDib.bmiHeader.biWidth, bmiDib.bmiHeader.biHeight, x, y, (BYTE)color,
             FillStep, NoteFillRest);
  EndAnimation();
}
