#include "coloring/ClearPage.h"

#include <string.h>

#include "coloring/PixelQueue.h"
#include "pages/PageStore.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "sound/SoundEffects.h"

void SpreadClear(BYTE* lpBits, BYTE* lpMask, LONG nWidth, LONG nHeight, SPREADSTEPPROC lpfnStep) {
  // The centre: (330, 230) on a 660 x 460 page.
  PixelPos last = {nWidth / 2, nHeight / 2};
  PixelQueue queue(last.x, last.y);
  auto visit = [&](LONG nx, LONG ny) {
    DWORD nOffset = nWidth * (nHeight - 1 - ny) + nx;
    if (lpMask[nOffset] != MASK_VISITED && queue.Push(nx, ny)) {
      lpMask[nOffset] = MASK_VISITED;
      if (lpBits[nOffset] != COLOR_OUTLINE) lpBits[nOffset] = COLOR_BLANK;
    }
  };
  LONG nBatchRef = last.x + last.y;
  while (!queue.IsEmpty()) {
    while (!queue.IsEmpty() && last.x + last.y < nBatchRef + CLEAR_BATCH_DIAGONALS) {
      last = queue.Head();
      if (last.y - 1 >= 0) visit(last.x, last.y - 1);
      if (last.y + 1 < nHeight) visit(last.x, last.y + 1);
      if (last.x - 1 >= 0) visit(last.x - 1, last.y);
      if (last.x + 1 < nWidth) visit(last.x + 1, last.y);
      queue.Pop();
    }
    nBatchRef = last.x + last.y;
    if (!lpfnStep(TRUE)) return;
  }
}

static BOOL ClearStep(BOOL bFrameDue) {
  ReadAnimationTick();
  AnimationFrame(SOUND_CLEAR_LOOP);
  return PassOneMessage();
}

void ClearPage() {
  LONG nWidth = bmiDib.bmiHeader.biWidth;
  LONG nHeight = bmiDib.bmiHeader.biHeight;
  memset(lpDibClear, MASK_UNVISITED, (size_t)nWidth * nHeight);
  PlayWave(SOUND_CLEAR);
  StartAnimation();
  SpreadClear(lpDib, lpDibClear, nWidth, nHeight, ClearStep);
  EndAnimation();
}

LRESULT OnClear(HWND hwnd) {
  if (bmfhDib.bfReserved1 != 0) return 0;
  hCurCurrent = hCurWait;
  SetCursor(hCurCurrent);
  EnableWindow(hWndMain, FALSE);
  ClearPage();
  EnableWindow(hWndMain, TRUE);
  DiscardQueuedInput(hWndMain);
  bmfhDib.bfReserved1 = 1;
  PostCursorUpdate(hWndMain);
  SetFocus(hwnd);
  return 0;
}
