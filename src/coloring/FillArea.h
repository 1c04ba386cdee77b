// The fill: an area of the page takes a colour, spreading outwards from the clicked pixel.
#pragma once

#include <windows.h>

#include "coloring/Spread.h"

// Fills the area of the page around picture position (x, y) with color, animated, with sound.
void FillArea(int x, int y, int color);
