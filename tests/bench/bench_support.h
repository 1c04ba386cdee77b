// What the benchmark programs share: the generated pages of the build, read into the page image.
#pragma once

#include <string>
#include <vector>

#include "pages/PageStore.h"

// The build's play folder (the six page files and the music).
std::string PlayFolder();

// Page buffers allocated and the palette built; FALSE when memory is short.
BOOL PreparePageImage();
// Reads page n (0..5) of the play folder into the page image; FALSE when it cannot be read.
BOOL LoadPlayPage(int nPage);

// A copy of the page image's colour numbers.
std::vector<BYTE> CopyOfPage();

// Outline steps of a page: pairs of 4-neighbours where one pixel is outline and the other is
// not. The page with the most of them winds the most.
long OutlineSteps(const std::vector<BYTE>& page);

// A pixel of the largest area of a page (4-neighbour components of non-outline pixels), and the
// area's size in pixels.
struct AreaSeed {
  int x, y;
  long nPixels;
};
AreaSeed LargestArea(const std::vector<BYTE>& page);
