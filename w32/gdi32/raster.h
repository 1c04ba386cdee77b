// Raster operations on pixels, shared by the blit and DIB files.
#pragma once

#include "gdi32/dc.h"

// The ternary raster operation rop on pattern p, source s and destination d, bit by bit.
inline uint32_t rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  unsigned code = (rop >> 16) & 0xff;
  uint32_t result = 0;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (!(code & (1u << bit))) continue;
    uint32_t term = (bit & 4) ? p : ~p;
    term &= (bit & 2) ? s : ~s;
    term &= (bit & 1) ? d : ~d;
    result |= term;
  }
  return result & 0xffffff;
}

// Whether the operation reads the source or the pattern at all.
inline bool rop_uses_source(DWORD rop) {
  unsigned code = (rop >> 16) & 0xff;
  return ((code >> 2) & 0x33) != (code & 0x33);
}
inline bool rop_uses_pattern(DWORD rop) {
  unsigned code = (rop >> 16) & 0xff;
  return ((code >> 4) & 0x0f) != (code & 0x0f);
}

// The pattern pixel of the DC's brush; false for the hollow brush (pattern operations draw nothing).
bool brush_pixel(const Dc* dc, uint32_t* pixel);

// Writes the pixels of one destination row segment through rop: row[i] = rop(p, src[i], row[i]).
inline void rop_row(DWORD rop, uint32_t* row, const uint32_t* src, int n, uint32_t pattern) {
  if (rop == SRCCOPY) {
    for (int i = 0; i < n; ++i) row[i] = src[i] & 0xffffff;
    return;
  }
  for (int i = 0; i < n; ++i) row[i] = rop3(rop, pattern, src ? src[i] : 0, row[i]);
}
