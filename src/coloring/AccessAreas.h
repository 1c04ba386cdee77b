// The areas of a page as the keyboard and the switch reach them: the regions a fill would colour,
// each with a point inside it to fill from, and the areas grouped into rows of the page for the
// two-step scan.
#pragma once

#include <windows.h>

#include <vector>

struct AccessArea {
  POINT ptFill;     // the pixel farthest from the outline and the page's edge
  RECT rcBounds;    // picture coordinates, right and bottom exclusive
  DWORD nPixels;
};

// The 4-connected regions of pixels that are not outline (colour 0) of a page of colour numbers
// (nHeight rows of nWidth, bottom row first), in the order their first pixel comes from the top left.
std::vector<AccessArea> FindAreas(const BYTE* lpBits, LONG nWidth, LONG nHeight);

// Splits points into about sqrt(n) bands from top to bottom of near-equal counts, each band left
// to right: the rows of a two-step scan, so that any point is at most about 2 sqrt(n) steps away.
std::vector<std::vector<int>> SplitIntoRows(const std::vector<POINT>& points);

enum AccessDirection { DIR_LEFT, DIR_UP, DIR_RIGHT, DIR_DOWN };

// The point nearest to points[nFrom] in that direction, preferring those within 45 degrees of
// it; nFrom when there is none.
int NearestInDirection(const std::vector<POINT>& points, int nFrom, AccessDirection dir);
