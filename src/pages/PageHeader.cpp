/*
 * Checks the headers field by field and returns the first mismatch, then compares the end of the
 * pixels with the file length.
 */
#include "pages/PageHeader.h"

#include "pages/PageStore.h"

PageHeaderFit CheckPageHeaders(const BITMAPFILEHEADER& fh, const BITMAPINFOHEADER& ih, long long nFileLength) {
  if (ih.biSize != 40 || ih.biWidth != PAGE_WIDTH || ih.biHeight != PAGE_HEIGHT) return PAGE_NOT_660X460;
  if (ih.biPlanes != 1) return PAGE_BAD_PLANES;
  if (ih.biCompression != BI_RGB) return PAGE_COMPRESSED;
  long long nPixelBytes;
  if (ih.biBitCount == 8) {
    if (ih.biSizeImage != PAGE_PIXELS) return PAGE_BAD_IMAGE_SIZE;
    nPixelBytes = PAGE_PIXELS;
  } else if (ih.biBitCount == 1) {
    // Rows are padded to 4 bytes: 660 pixels take 84 bytes, and 460 rows 38,640.
    nPixelBytes = (long long)((PAGE_WIDTH + 31) / 32) * 4 * PAGE_HEIGHT;
  } else {
    return PAGE_BAD_BIT_COUNT;
  }
  if (ih.biClrUsed != 0 && ih.biClrUsed != (1u << ih.biBitCount)) return PAGE_BAD_COLOR_COUNT;
  // Added in 64 bits, so a huge bfOffBits cannot wrap round and seem to fit.
  return (long long)fh.bfOffBits + nPixelBytes <= nFileLength ? PAGE_FITS : PAGE_TOO_SHORT;
}
