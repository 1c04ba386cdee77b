/*
 * Runs the Clear command as one page step with the input held: each batch of the spread draws a
 * frame, unless hurried, and lets one message through.
 */
#include "coloring/ClearPage.h"

#include <string.h>

#include "coloring/Animation.h"
#include "pages/PageSteps.h"
#include "pages/PageStore.h"
#include "sound/SoundEffects.h"

static BOOL ClearStep(BOOL /*bFrameDue*/) {
  ReadAnimationTick();
  AnimationFrame(SOUND_CLEAR_LOOP);
  return PassOneMessage();
}

static void NoteClearRest(SpreadRest rest) { SetAnimationRest(rest, 1); }

void ClearPage() {
  LONG nWidth = bmiDib.bmiHeader.biWidth;
  LONG nHeight = bmiDib.bmiHeader.biHeight;
  // The spread skips visited bytes, so marks left by an earlier clear would stop it at once.
  memset(lpDibClear, MASK_UNVISITED, (size_t)nWidth * nHeight);
  PlayWave(SOUND_CLEAR);
  StartAnimation();
  SpreadClear(lpDib, lpDibClear, nWidth, nHeight, ClearStep, NoteClearRest);
  EndAnimation();
}

LRESULT OnClear(HWND hwnd) {
  if (bmfhDib.bfReserved1 != 0) return 0;
  BeginPageStep();
  HoldInput();
  ClearPage();
  ReleaseInputAfterAnimation(hwnd, 1);
  EndPageStep();
  return 0;
}
