// The system's colour numbering: 0 outline, 1..224 fill colours (palette page p holds
// 28p+1 .. 28p+28), 225 blank. Pure data, also compiled into the asset generators.
#pragma once

struct ColorEntry {
  unsigned char red;
  unsigned char green;
  unsigned char blue;
  unsigned char unused;
};

const int COLOR_OUTLINE = 0;
const int COLOR_BLANK = 225;

extern const ColorEntry ColorTable[226];
extern int nColors;
