// The two spreads over a page's colour numbers (nHeight rows of nWidth bytes, bottom row first),
// breadth-first through steps up, down, left and right: the fill's and the clear's.
#pragma once

#include <windows.h>

// Called after every step of a spread; TRUE when a frame is due. Returns FALSE to stop the spread.
typedef BOOL (*SPREADSTEPPROC)(BOOL bFrameDue);

const int FILL_FRAME_PIXELS = 2500;  // a frame after every 2,501 pixels taken from the queue

// Recolours every pixel reachable from (x, y) that is neither outline (0) nor already of color.
// lpfnStep runs after every pixel taken from the queue.
void SpreadFill(BYTE* lpBits, LONG nWidth, LONG nHeight, LONG x, LONG y, BYTE color,
                SPREADSTEPPROC lpfnStep);

const BYTE MASK_UNVISITED = 1;
const BYTE MASK_VISITED = 225;
const LONG CLEAR_BATCH_DIAGONALS = 6;  // a frame each time the spread has moved 6 diagonals on

// Spreads from the centre over the whole page, outlines included, marking lpMask (all
// MASK_UNVISITED beforehand) and blanking every pixel that is not outline. lpfnStep runs after
// every batch, with a frame due.
void SpreadClear(BYTE* lpBits, BYTE* lpMask, LONG nWidth, LONG nHeight, SPREADSTEPPROC lpfnStep);
