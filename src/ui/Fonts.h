// The two font sets of the dialogs: seven sizes of one face each, held for the whole run.
#pragma once

#include <windows.h>

const int FONT_SIZES = 7;

extern const int FontHeights[73];          // character height in pixels by point size, negative
extern const int PointSizes[FONT_SIZES];   // 8, 10, 11, 12, 18, 24, 36

class FontEntry {
 public:
  FontEntry();
  virtual ~FontEntry();
  HFONT hFont;
};

class FontSet {
 public:
  explicit FontSet(LPCSTR lpszFace, int nWeight = FW_DONTCARE);
  ~FontSet();
  LPCSTR lpszFace;
  int nWeight;
  FontEntry* lpEntries[FONT_SIZES];
};

extern FontSet FontsArial;
extern FontSet FontsArialBold;

HFONT GetFont(const FontSet* lpSet, int i);
