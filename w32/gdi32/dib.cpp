// StretchDIBits and SetDIBitsToDevice, and the reading of DIB rows.
#include <string.h>

#include "gdi32/dib.h"
#include "gdi32/raster.h"

// Decodes device-independent bitmaps to 0x00RRGGBB pixels, either into a new bitmap or straight
// onto a DC. dib_layout comes first: it refuses headers it cannot handle and yields the size, row
// order, stride and palette that dib_read_row needs to decode a run of pixels from one stored row.
// bitmap_from_packed_dib reads an image whose header, colours and rows lie in one block;
// StretchDIBits and SetDIBitsToDevice both go through draw_dib, which works back from each visible
// destination row to a stored one.
bool dib_layout(const BITMAPINFO* bmi, DibLayout* layout) {
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return false;
  if (h.biCompression != BI_RGB) return false;
  int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  layout->width = h.biWidth;
  layout->top_down = h.biHeight < 0;
  layout->height = layout->top_down ? -h.biHeight : h.biHeight;
  layout->bit_count = bits;
  // Stored rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so 16 bytes. The product
  // is 64-bit because a large width times the depth can overflow an int.
  layout->stride = (int)((((int64_t)h.biWidth * bits + 31) / 32) * 4);
  layout->colors = 0;
  if (bits <= 8) {
    int max = 1 << bits;
    // A count of 0, or one above the maximum, means the full table. Entries past the used ones are
    // set to black, so an 8-bit image with 16 colours still has a defined result for pixel value
    // 200.
    int used = h.biClrUsed && (int)h.biClrUsed < max ? (int)h.biClrUsed : max;
    const RGBQUAD* table = (const RGBQUAD*)((const BYTE*)bmi + h.biSize);
    for (int i = 0; i < 256; ++i) {
      layout->palette[i] = i < used ? ((uint32_t)table[i].rgbRed << 16) | ((uint32_t)table[i].rgbGreen << 8) | table[i].rgbBlue
                                    : 0;
    }
    layout->colors = used;
  }
  return true;
}

// Offset from the header to the pixel rows in a packed DIB; 0 when dib_layout refuses the header.
// Depths above 8 bits count no colours, so theirs is just biSize.
size_t dib_header_size(const BITMAPINFO* bmi) {
  DibLayout layout;
  if (!dib_layout(bmi, &layout)) return 0;
  return bmi->bmiHeader.biSize + (size_t)layout.colors * sizeof(RGBQUAD);
}

// Nothing is checked here: the caller must keep x0 to x0 + n - 1 inside the row.
void dib_read_row(const DibLayout& layout, const BYTE* row, int x0, int n, uint32_t* out) {
  switch (layout.bit_count) {
    case 8:
      for (int i = 0; i < n; ++i) out[i] = layout.palette[row[x0 + i]];
      break;
    case 1:
      for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        out[i] = layout.palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
      }
      break;
    case 4:
      for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        // The even pixel sits in the high half of the byte: x = 5 takes the low four bits of byte
        // 2.
        out[i] = layout.palette[(x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4];
      }
      break;
    case 24:
      for (int i = 0; i < n; ++i) {
        const BYTE* p = row + 3 * (x0 + i);
        out[i] = ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0];
      }
      break;
    case 32:
      for (int i = 0; i < n; ++i) {
        const BYTE* p = row + 4 * (x0 + i);
        // The fourth byte is dropped, so the X byte of the result is 0.
        out[i] = ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0];
      }
      break;
  }
}

// Returns a handle whose bitmap the handle table owns, or NULL.
HBITMAP bitmap_from_packed_dib(const void* packed, size_t size) {
  if (!packed || size < sizeof(BITMAPINFOHEADER)) return NULL;
  const BITMAPINFO* bmi = (const BITMAPINFO*)packed;
  DibLayout layout;
  if (bmi->bmiHeader.biSize > size || !dib_layout(bmi, &layout)) return NULL;
  size_t header = dib_header_size(bmi);
  if (header + (size_t)layout.stride * layout.height > size) return NULL;
  const BYTE* bits = (const BYTE*)packed + header;
  Bitmap* bitmap = new Bitmap(layout.width, layout.height);
  for (int y = 0; y < layout.height; ++y) {
    // Bitmaps keep the top row first, so a bottom-up DIB is flipped: with height 4, y = 0 reads
    // stored row 3.
    int stored = layout.top_down ? y : layout.height - 1 - y;
    dib_read_row(layout, bits + (size_t)stored * layout.stride, 0, layout.width, &bitmap->pixels[(size_t)y * layout.width]);
  }
  return (HBITMAP)gdi_add(bitmap);
}

namespace {
// Draws DIB rows onto dst: destination (x, y, w, h) from source (xSrc, ySrc, wSrc, hSrc), where ySrc
// counts from the bottom row for a bottom-up DIB and from the top row for a top-down one. Only
// the stored rows first_row .. first_row + rows - 1 (in the same counting) are there to be read.
void draw_dib(Dc* dst, int x, int y, int w, int h, int xSrc, int ySrc, int wSrc, int hSrc, const BYTE* bits,
              const DibLayout& layout, int first_row, int rows, DWORD rop) {
  if (w <= 0 || h <= 0 || wSrc <= 0 || hSrc <= 0) return;
  uint32_t pattern = 0;
  if (rop_uses_pattern(rop) && !brush_pixel(dst, &pattern)) return;
  bool unscaled = w == wSrc && h == hSrc;
  std::vector<RECT> parts;
  dc_visible_parts(dst, RECT{x, y, x + w, y + h}, &parts);
  std::vector<uint32_t> line;
  for (const RECT& part : parts) {
    int n = part.right - part.left;
    line.resize(n);
    for (int dy = part.top; dy < part.bottom; ++dy) {
      // Counted from the unclipped top edge, so clipping does not shift the scaling. With h = 10,
      // hSrc = 5 and j = 7, sj is 3; for a bottom-up DIB with ySrc = 0 that is row 1.
      int j = dy - (y + dst->origin.y);
      int sj = (int)((int64_t)j * hSrc / h);
      // Row number in the DIB's own counting (from the bottom for bottom-up DIBs).
      int row = layout.top_down ? ySrc + sj : ySrc + hSrc - 1 - sj;
      // Destination rows with no stored row behind them stay untouched.
      if (row < first_row || row >= first_row + rows || row < 0 || row >= layout.height) continue;
      const BYTE* source = bits + (size_t)(row - first_row) * layout.stride;
      uint32_t* out = dst->surface.bits + (size_t)dy * dst->surface.stride + part.left;
      int k0 = part.left - (x + dst->origin.x);
      // When the whole run lies inside the source at equal size, it is decoded in one call;
      // otherwise each pixel is mapped and tested alone.
      if (unscaled && xSrc + k0 >= 0 && xSrc + k0 + n <= layout.width) {
        dib_read_row(layout, source, xSrc + k0, n, line.data());
      } else {
        for (int i = 0; i < n; ++i) {
          int sx = xSrc + (int)((int64_t)(k0 + i) * wSrc / w);
          if (sx >= 0 && sx < layout.width) dib_read_row(layout, source, sx, 1, &line[i]);
          else line[i] = out[i];
        }
      }
      if (rop == SRCCOPY) memcpy(out, line.data(), n * sizeof(uint32_t));
      else rop_row(rop, out, line.data(), n, pattern);
    }
    dc_drawn(dst, part);
  }
}
}  // namespace

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                         DWORD rop) {
  Dc* dst = gdi_dc(hdc);
  DibLayout layout;
  if (!dst || !lpBits || !lpbmi || iUsage != DIB_RGB_COLORS || !dib_layout(lpbmi, &layout)) return 0;
  draw_dib(dst, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight, (const BYTE*)lpBits, layout,
           0, layout.height, rop);
  // The count is the requested source height, however much was clipped away.
  return SrcHeight;
}

// Draws unscaled from a band of the image: lpvBits begins at row StartScan and holds cLines rows.
// With StartScan = 8 and cLines = 4, row 9 is read one stride into lpvBits, and rows outside 8 to
// 11 are skipped.
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                             UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
  Dc* dst = gdi_dc(hdc);
  DibLayout layout;
  if (!dst || !lpvBits || !lpbmi || ColorUse != DIB_RGB_COLORS || !dib_layout(lpbmi, &layout)) return 0;
  draw_dib(dst, xDest, yDest, (int)w, (int)h, xSrc, ySrc, (int)w, (int)h, (const BYTE*)lpvBits, layout,
           (int)StartScan, (int)cLines, SRCCOPY);
  return (int)cLines;
}
