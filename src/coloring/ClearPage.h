// The clear: every pixel that is not outline becomes blank, spreading from the page's centre.
#pragma once

#include <windows.h>

#include "coloring/Animation.h"

const BYTE MASK_UNVISITED = 1;
const BYTE MASK_VISITED = 225;
const LONG CLEAR_BATCH_DIAGONALS = 6;  // a frame each time the spread has moved 6 diagonals on

// Spreads breadth-first from the centre of the page over all of it, outlines included, marking
// lpMask (set to MASK_UNVISITED beforehand) and blanking every pixel of lpBits that is not outline.
// lpfnStep runs after every batch, with a frame due.
void SpreadClear(BYTE* lpBits, BYTE* lpMask, LONG nWidth, LONG nHeight, SPREADSTEPPROC lpfnStep);

void ClearPage();
// The Clear command; a blank page is left alone.
LRESULT OnClear(HWND hwnd);
