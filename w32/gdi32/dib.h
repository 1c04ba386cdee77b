// Device-independent bitmaps in memory: reading their rows, for the DIB calls and the loaders.
#pragma once

#include "gdi32/dc.h"

// The layout of a DIB in memory; false for what the subset does not read (compressed, odd depths).
struct DibLayout {
  int width;
  int height;      // rows, always positive
  bool top_down;
  int bit_count;   // 1, 4, 8, 24 or 32
  int stride;      // bytes per row, DWORD-aligned
  uint32_t palette[256];
  int colors;
};
bool dib_layout(const BITMAPINFO* bmi, DibLayout* layout);
// Byte size of the header plus colour table of a packed DIB.
size_t dib_header_size(const BITMAPINFO* bmi);
// Pixels x0..x0+n-1 of a row (0x00RRGGBB).
void dib_read_row(const DibLayout& layout, const BYTE* row, int x0, int n, uint32_t* out);
// A bitmap holding the pixels of a packed DIB (header, colours, bits); NULL when it cannot be read.
HBITMAP bitmap_from_packed_dib(const void* packed, size_t size);
