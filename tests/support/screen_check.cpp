/*
 * Compares the headless screen with an expected picture pixel by pixel; each check returns how
 * many pixels differ, so 0 means a match. The synthetic pages rest on one drawing rule, used both
 * to write the page file and to tell what the screen should show after reading it.
 */
#include "screen_check.h"

#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/ColorTable.h"
#include "pages/KeptPages.h"
#include "shell/Startup.h"
#include "work_folder.h"

uint32_t ColorRgb(int nColor) {
  const ColorEntry& c = ColorTable[nColor];
  return (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
}

int PictureMismatches(const std::function<int(int x, int y)>& colorAt) {
  // One snapshot serves the whole loop. Rows are 800 pixels long and the picture starts at (70,
  // 70), so picture pixel (2, 1) is entry 71 * 800 + 72 = 56872.
  std::vector<uint32_t> screen = null_screen();
  int nWrong = 0;
  for (int y = 0; y < kPageHeight; y++)
    for (int x = 0; x < kPageWidth; x++)
      if ((screen[(70 + y) * 800 + 70 + x] & 0xFFFFFF) != ColorRgb(colorAt(x, y))) nWrong++;
  return nWrong;
}

uint32_t BitmapPixel(HBITMAP hbm, int x, int y) {
  HDC hdc = CreateCompatibleDC(NULL);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  COLORREF color = GetPixel(hdc, x, y);
  // The bitmap has to leave the context before the context is deleted; it still belongs to the
  // caller.
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  return (uint32_t)GetRValue(color) << 16 | (uint32_t)GetGValue(color) << 8 | GetBValue(color);
}

int ButtonMismatches(const ButtonRecord& button, HBITMAP hbm, int nRow) {
  int nWrong = 0;
  for (int y = 0; y < button.nHeight; y++)
    for (int x = 0; x < button.nWidth; x++)
      nWrong += (null_screen_pixel(button.x + x, button.y + y) & 0xFFFFFF) != BitmapPixel(hbm, x, nRow + y);
  return nWrong;
}

int TitleMismatches(int nRow) {
  std::vector<uint32_t> screen = null_screen();
  int nWrong = 0;
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 140; x++)
      if ((screen[(561 + y) * 800 + 330 + x] & 0xFFFFFF) != BitmapPixel(hbmTitles, x, nRow * 10 + y)) nWrong++;
  return nWrong;
}

bool SyntheticBlank(int nPage, int x, int y) {
  // Page 1 has pitch 23: columns 23 and 24 are outline, 25 to 45 blank.
  int nPitch = 17 + 6 * nPage;
  return x % nPitch > 1 && y % nPitch > 1;
}

int SyntheticColor(int nPage, int x, int y) { return SyntheticBlank(nPage, x, y) ? COLOR_BLANK : 0; }

void WriteSyntheticPage(int nPage) {
  WriteBytes(kPageNames[nPage], BuildPage1([nPage](int x, int y) { return SyntheticBlank(nPage, x, y); }));
}

void WriteSyntheticPages(int nFirst, int nLeftOut) {
  for (int nPage = nFirst; nPage < PAGE_COUNT; nPage++)
    if (nPage != nLeftOut) WriteSyntheticPage(nPage);
}

bool ShowsSyntheticPage(int nPage) {
  return PictureMismatches([nPage](int x, int y) { return SyntheticColor(nPage, x, y); }) == 0;
}
