#include "shell/ScreenPaint.h"

#include "coloring/Animation.h"
#include <string.h>

#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "pages/PageTitle.h"
#include "pages/PageTurn.h"
#include "shell/Startup.h"
#include "ui/BitmapHelpers.h"
#include "ui/Fonts.h"


static const int TITLE_X = 330;
static const int TITLE_Y = 561;
static const int TITLE_WIDTH = 140;
static const int TITLE_HEIGHT = 10;
static const int TITLE_BASELINE = 8;      // the row the bands' titles stand on
static const int TITLE_FONT = 0;          // the font sets' 8-point entry

static const int PANEL_X = 216;
static const int PANEL_Y = 120;

OffscreenBitmap::OffscreenBitmap(HDC hdc, int nWidth, int nHeight) : nWidth(nWidth), nHeight(nHeight) {
  hdcMem = CreateCompatibleDC(hdc);
  hbmMem = CreateCompatibleBitmap(hdc, nWidth, nHeight);
  SelectObject(hdcMem, hbmMem);
}

OffscreenBitmap::~OffscreenBitmap() {
  DeleteDC(hdcMem);
  DeleteObject(hbmMem);
}

BOOL OffscreenBitmap::BlitTo(HDC hdc, int x, int y) const {
  return BitBlt(hdc, x, y, nWidth, nHeight, hdcMem, 0, 0, SRCCOPY);
}

// The darkest pixel of the title band nRow: the ink its letters are drawn in.
static COLORREF BandInk(HDC hdcTitles, int nRow) {
  COLORREF ink = RGB(255, 255, 255);
  int nDarkest = 3 * 255;
  for (int y = 0; y < TITLE_HEIGHT; y++)
    for (int x = 0; x < TITLE_WIDTH; x++) {
      COLORREF c = GetPixel(hdcTitles, x, nRow * TITLE_HEIGHT + y);
      int nLight = GetRValue(c) + GetGValue(c) + GetBValue(c);
      if (nLight < nDarkest) nDarkest = nLight, ink = c;
    }
  return ink;
}

int TitleWidth(LPCWSTR lpszTitle) {
  HDC hdc = CreateCompatibleDC(NULL);
  HGDIOBJ hOld = SelectObject(hdc, GetFont(&FontsArial, TITLE_FONT));
  SIZE size = {0, 0};
  GetTextExtentPoint32W(hdc, lpszTitle, lstrlenW(lpszTitle), &size);
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  return size.cx;
}

// A title of the page's own on a plate like the bands: their paper (the band's first column,
// which no title reaches), their ink, the program's bold face (the plain one where the bold is
// too wide), centred with the bands' baseline.
static void DrawTitlePlate(HDC hdc, HDC hdcTitles, int nPage, LPCWSTR lpszTitle) {
  HDC hdcPlate = CreateCompatibleDC(hdc);
  HBITMAP hbmPlate = CreateCompatibleBitmap(hdc, TITLE_WIDTH, TITLE_HEIGHT);
  HGDIOBJ hOldBitmap = SelectObject(hdcPlate, hbmPlate);
  int nRow = TitleRow[nPage];
  StretchBlt(hdcPlate, 0, 0, TITLE_WIDTH, TITLE_HEIGHT, hdcTitles, 0, nRow * TITLE_HEIGHT, 1, TITLE_HEIGHT, SRCCOPY);

  int nLength = lstrlenW(lpszTitle);
  HGDIOBJ hOldFont = SelectObject(hdcPlate, GetFont(&FontsArialBold, TITLE_FONT));
  SIZE size;
  GetTextExtentPoint32W(hdcPlate, lpszTitle, nLength, &size);
  if (size.cx > PAGE_TITLE_WIDTH) {
    SelectObject(hdcPlate, GetFont(&FontsArial, TITLE_FONT));
    GetTextExtentPoint32W(hdcPlate, lpszTitle, nLength, &size);
  }
  TEXTMETRICA tm;
  GetTextMetricsA(hdcPlate, &tm);
  SetBkMode(hdcPlate, TRANSPARENT);
  SetTextColor(hdcPlate, BandInk(hdcTitles, nRow));
  TextOutW(hdcPlate, (TITLE_WIDTH - size.cx) / 2, TITLE_BASELINE - tm.tmAscent, lpszTitle, nLength);
  BitBlt(hdc, TITLE_X, TITLE_Y, TITLE_WIDTH, TITLE_HEIGHT, hdcPlate, 0, 0, SRCCOPY);

  SelectObject(hdcPlate, hOldFont);
  SelectObject(hdcPlate, hOldBitmap);
  DeleteDC(hdcPlate);
  DeleteObject(hbmPlate);
}

void DrawTitle(HDC hdc, int nPage) {
  HDC hdcTitles = CreateCompatibleDC(hdc);
  HGDIOBJ hOld = SelectObject(hdcTitles, hbmTitles);
  WCHAR szTitle[PAGE_TITLE_LENGTH + 1];
  if (hbmTitles && ReadPageTitle(nPage, szTitle))
    DrawTitlePlate(hdc, hdcTitles, nPage, szTitle);
  else
    BitBlt(hdc, TITLE_X, TITLE_Y, TITLE_WIDTH, TITLE_HEIGHT, hdcTitles, 0, TitleRow[nPage] * TITLE_HEIGHT, SRCCOPY);
  SelectObject(hdcTitles, hOld);
  DeleteDC(hdcTitles);
}

int DrawIntroScreen(HDC hdc) {
  OffscreenBitmap screen(hdc, SCREEN_WIDTH, SCREEN_HEIGHT);
  HDC hdcScreen = screen.GetMemDC();
  HDC hdcPattern = CreateCompatibleDC(hdcScreen);

  HGDIOBJ hOld = SelectObject(hdcPattern, hbmDotPattern);
  for (int y = 0; y < SCREEN_HEIGHT; y += 8)
    for (int x = 0; x < SCREEN_WIDTH; x += 8) BitBlt(hdcScreen, x, y, 8, 8, hdcPattern, 0, 0, SRCCOPY);

  SelectObject(hdcPattern, hbmDotPatternShadow);
  for (int y = 128; y <= 480; y += 8) BitBlt(hdcScreen, 576, y, 8, 8, hdcPattern, 0, 0, SRCCOPY);
  for (int x = 224; x <= 568; x += 8) BitBlt(hdcScreen, x, 480, 8, 8, hdcPattern, 0, 0, SRCCOPY);

  PaintBitmapAt(hdcScreen, "IntroBackGrd", PANEL_X, PANEL_Y);
  DrawIntroPictures(hdcScreen, PANEL_X, PANEL_Y);
  screen.BlitTo(hdc, 0, 0);

  SelectObject(hdcPattern, hOld);
  DeleteDC(hdcPattern);
  return 1;
}

int DrawIntroPictures(HDC hdc, int x, int y) {
  PaintBitmapAt(hdc, "IntroScr", x + 14, y + 14);
  PaintBitmapAt(hdc, "CopyRight", x + 19, y + 234);
  return 1;
}

// Set once the coloring screen is entered with a page read, for the paint that enables the window.
static BOOL bEnableOnNextPaint = FALSE;

void ColoringScreenEntered() { bEnableOnNextPaint = TRUE; }

// The coloring screen: frame, page and title composed offscreen and shown in one copy. Input that
// arrived while it was drawn is thrown away. The first paint after the screen has been entered
// enables the window; every other paint gives it back the enabled state it found, so that a paint
// dispatched from inside a fill, a clear or a message box of the start-up lets no input in.
void PaintColoringScreen(HWND hwnd, HDC hdc) {
  BOOL bEnable = bEnableOnNextPaint || IsWindowEnabled(hWndMain);
  bEnableOnNextPaint = FALSE;

  EnableWindow(hWndMain, FALSE);
  OffscreenBitmap screen(hdc, SCREEN_WIDTH, SCREEN_HEIGHT);
  DrawBorder(screen.GetMemDC());
  BlitPage(screen.GetMemDC());
  DrawTitle(screen.GetMemDC(), nCurrentPage);
  screen.BlitTo(hdc, 0, 0);
  EnableWindow(hWndMain, bEnable);

  DiscardQueuedInput(hWndMain);
  SetFocus(hwnd);
}
