/*
 * Handles the mouse over the picture: a move picks the cursor, and a click is turned into page
 * coordinates, checked, and run as a fill in one page step with the input held.
 */
#include "coloring/PointerInput.h"

#include "coloring/Animation.h"
#include "coloring/FillArea.h"
#include "pages/PageSteps.h"
#include "pages/PageStore.h"
#include "shell/Process.h"
#include "ui/ColorSelection.h"

POINT ptMouse;

LRESULT OnMouseMove(HWND /*hwnd*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM lParam) {
  if (nScreenState != SCREEN_COLORING) return 0;
  int x = LOWORD(lParam);
  int y = HIWORD(lParam);
  BOOL bOverPicture = x >= PAGE_X && x < PAGE_X + PAGE_WIDTH && y >= PAGE_Y && y < PAGE_Y + PAGE_HEIGHT;
  hCurCurrent = bOverPicture ? hCurEdit : hCurArrow;
  SetCursor(hCurCurrent);
  return 0;
}

LRESULT OnLButtonDown(HWND hwnd, UINT /*message*/, WPARAM /*wParam*/, LPARAM lParam) {
  int x = LOWORD(lParam) - PAGE_X;
  int y = HIWORD(lParam) - PAGE_Y;
  if (x < 0 || y < 0 || x >= bmiDib.bmiHeader.biWidth || y >= bmiDib.bmiHeader.biHeight) return 0;
  BYTE nPixel = lpDib[PixelOffset(x, y)];
  // The spread starts from the clicked pixel whatever its colour, so a click on an outline would
  // colour the areas next to it.
  if (nPixel == COLOR_OUTLINE || nPixel == FillColor) return 0;

  BeginPageStep();
  HoldInput();
  FillArea(x, y, FillColor);
  ReleaseInputAfterAnimation(hwnd, 0);  // the page has colour: Clear works on it again
  EndPageStep();
  return 0;
}
