// Where the turned page lands on the sheet, for each print method: pure arithmetic.
#pragma once

#include <windows.h>

struct PrintLayout {
  int x;       // top left of the framed picture on the sheet, printer pixels
  int y;
  int nWidth;
  int nHeight;
  int yBandB;  // Alternate methods: top of the lower band
  int nScale;  // Alternate 2: printer pixels per page pixel; else 0
};

PrintLayout ComputePrintLayout(int nOption, SHORT xPage, SHORT yPage, int nPageWidth, int nPageHeight);

// Turns the page (nWidth x nHeight, bottom row first) a quarter turn counter-clockwise into
// lpTurned (nHeight wide, nWidth high); blank becomes white.
void RotatePage(const BYTE* lpPage, BYTE* lpTurned, int nWidth, int nHeight);
