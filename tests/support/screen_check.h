// Checks on what the headless screen shows: the picture area, the title strip, bitmaps.
#pragma once

#include <stdint.h>

#include <functional>

#include <windows.h>

#include "shell/ButtonRecord.h"

// 0x00RRGGBB of a colour number as the screen shows it.
uint32_t ColorRgb(int nColor);
// Picture pixels (x, y from the picture's top left) that the screen does not show in the colour
// that colorAt gives.
int PictureMismatches(const std::function<int(int x, int y)>& colorAt);
// 0x00RRGGBB of pixel (x, y) of a bitmap.
uint32_t BitmapPixel(HBITMAP hbm, int x, int y);
// Pixels of the button on the screen that differ from rows nRow.. of its bitmap.
int ButtonMismatches(const ButtonRecord& button, HBITMAP hbm, int nRow);
// Pixels of the 140x10 title strip at (330, 561) that differ from band nRow of the Titles bitmap.
int TitleMismatches(int nRow);

// Synthetic 1-bit pages, a different drawing for each page index: outlines on a grid whose pitch
// depends on the page.
bool SyntheticBlank(int nPage, int x, int y);
int SyntheticColor(int nPage, int x, int y);  // COLOR_BLANK or 0, as the page is shown when read
void WriteSyntheticPage(int nPage);
// Synthetic pages nFirst to the last in the working folder, all but page nLeftOut.
void WriteSyntheticPages(int nFirst = 0, int nLeftOut = -1);
// The picture shows synthetic page nPage as read.
bool ShowsSyntheticPage(int nPage);
