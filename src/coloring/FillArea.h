// The fill: an area of the page takes a colour, spreading outwards from the clicked pixel.
#pragma once

#include <windows.h>

#include "coloring/Animation.h"

const int FILL_FRAME_PIXELS = 2500;  // a frame after every 2,501 pixels taken from the queue

// Recolours, breadth-first from (x, y), every pixel reachable through steps up, down, left or
// right that is neither outline (0) nor already of color; lpBits holds nHeight rows of nWidth
// colour numbers, bottom row first. lpfnStep runs after every pixel taken from the queue.
void SpreadFill(BYTE* lpBits, LONG nWidth, LONG nHeight, LONG x, LONG y, BYTE color,
                SPREADSTEPPROC lpfnStep);

// Fills the area of the page around picture position (x, y) with color, animated, with sound.
void FillArea(int x, int y, int color);
