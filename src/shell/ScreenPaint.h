// The two full screens, composed offscreen: the intro screen and the coloring screen.
#pragma once

#include <windows.h>

// A memory device context with a bitmap of its own selected into it.
class OffscreenBitmap {
 public:
  OffscreenBitmap(HDC hdc, int nWidth, int nHeight);
  virtual ~OffscreenBitmap();
  HDC GetMemDC() const { return hdcMem; }
  BOOL BlitTo(HDC hdc, int x, int y) const;

 private:
  HDC hdcMem;
  HBITMAP hbmMem;
  int nWidth;
  int nHeight;
};

int DrawBorder(HDC hdc);
int DrawIntroScreen(HDC hdc);
int DrawIntroPictures(HDC hdc, int x, int y);
void PaintColoringScreen(HWND hwnd, HDC hdc);
// The coloring screen has its page: the next paint of it gives the window its input.
void ColoringScreenEntered();
void DrawTitle(HDC hdc, int nPage);
// The width of a page's own title in the plate's plain face, in pixels.
int TitleWidth(LPCWSTR lpszTitle);
