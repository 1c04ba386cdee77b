/*
 * Creates one font per entry of PointSizes when a FontSet is constructed and deletes them with it;
 * GetFont lends the handles out by index. A font that could not be made stops nothing: its callers
 * get NULL.
 */
#include "ui/Fonts.h"

#include <new>

// By point size 0..72: -floor(4p/3 + 1/2), the character height at 96 pixels per inch,
// negative so that the font matches the character height rather than the cell height.
const int FontHeights[73] = {
    0, -1, -3, -4, -5, -7, -8, -9, -11, -12,
    -13, -15, -16, -17, -19, -20, -21, -23, -24, -25,
    -27, -28, -29, -31, -32, -33, -35, -36, -37, -39,
    -40, -41, -43, -44, -45, -47, -48, -49, -51, -52,
    -53, -55, -56, -57, -59, -60, -61, -63, -64, -65,
    -67, -68, -69, -71, -72, -73, -75, -76, -77, -79,
    -80, -81, -83, -84, -85, -87, -88, -89, -91, -92,
    -93, -95, -96,
};

const int PointSizes[FONT_SIZES] = {8, 10, 11, 12, 18, 24, 36};

FontEntry::FontEntry() : hFont(NULL) {}

FontEntry::~FontEntry() {
  if (hFont) DeleteObject(hFont);
  hFont = NULL;
}

FontSet::FontSet(LPCSTR lpszFaceName, int nFaceWeight) : lpszFace(lpszFaceName), nWeight(nFaceWeight) {
  for (int i = 0; i < FONT_SIZES; i++) {
    FontEntry* lpEntry = new (std::nothrow) FontEntry();
    lpEntries[i] = lpEntry;
    if (!lpEntry) continue;
    // Index 3 is 12 points, so FontHeights gives -16. Both tables are constants, set before any
    // global FontSet is constructed.
    lpEntry->hFont = CreateFontA(FontHeights[PointSizes[i]], 0, 0, 0, nWeight, FALSE, FALSE, FALSE,
                                 ANSI_CHARSET, 0, 0, 0, 0, lpszFace);
  }
}

FontSet::~FontSet() {
  for (int i = 0; i < FONT_SIZES; i++) {
    delete lpEntries[i];
    lpEntries[i] = nullptr;
  }
}

// i is an index 0..6, not a point size, and is not checked.
HFONT GetFont(const FontSet* lpSet, int i) {
  const FontEntry* lpEntry = lpSet->lpEntries[i];
  return lpEntry ? lpEntry->hFont : NULL;
}
