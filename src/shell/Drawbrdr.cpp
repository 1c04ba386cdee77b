// The 70-pixel frame around the picture, from the two band bitmaps.
#include "shell/ScreenPaint.h"

#include "shell/Diagnostics.h"
#include "shell/Startup.h"

// Composes the frame in memory and copies it in one step. The copy covers the whole 800 by 600
// area, middle included, so the page must be drawn afterwards, as PaintColoringScreen does.
int DrawBorder(HDC hdc) {
  HDC hdcFrame = CreateCompatibleDC(hdc);
  HDC hdcSource = CreateCompatibleDC(hdc);
  HBITMAP HBMSave = CreateCompatibleBitmap(hdc, SCREEN_WIDTH, SCREEN_HEIGHT);
  HGDIOBJ hOldFrame = SelectObject(hdcFrame, HBMSave);

  HGDIOBJ hOldSource = SelectObject(hdcSource, hbmTopBottomBorder);
  BitBlt(hdcFrame, 0, 0, SCREEN_WIDTH, 70, hdcSource, 0, 0, SRCCOPY);
  BitBlt(hdcFrame, 0, SCREEN_HEIGHT - 70, SCREEN_WIDTH, 70, hdcSource, 0, 70, SRCCOPY);

  SelectObject(hdcSource, hbmLeftRightBorder);
  BitBlt(hdcFrame, 0, 70, 70, 460, hdcSource, 0, 0, SRCCOPY);
  // The right band starts at column 70 of the same bitmap; 460 rows remain between the two
  // 70-pixel bands.
  BitBlt(hdcFrame, SCREEN_WIDTH - 70, 70, 70, 460, hdcSource, 70, 0, SRCCOPY);

  BitBlt(hdc, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, hdcFrame, 0, 0, SRCCOPY);

  // HBMSave must be deselected before it can be deleted.
  SelectObject(hdcFrame, hOldFrame);
  SelectObject(hdcSource, hOldSource);
  DeleteDC(hdcFrame);
  DeleteDC(hdcSource);
  if (!DeleteObject(HBMSave)) Assert("DeleteObject ( HBMSave )", "Drawbrdr", 97);
  return 1;
}
