#include "pages/PageHeader.h"

#include "pages/PageStore.h"

PageHeaderFit CheckPageHeaders(const BITMAPFILEHEADER& fh, const BITMAPINFOHEADER& ih, long long nFileLength) {
  if (ih.biSize != 40 || ih.biWidth != PAGE_WIDTH || ih.biHeight != PAGE_HEIGHT) return PAGE_NOT_660X460;
  long long nPixelBytes;
  if (ih.biBitCount == 8) {
    if (ih.biSizeImage != PAGE_PIXELS) return PAGE_BAD_IMAGE_SIZE;
    nPixelBytes = PAGE_PIXELS;
  } else if (ih.biBitCount == 1) {
    nPixelBytes = (long long)((PAGE_WIDTH + 31) / 32) * 4 * PAGE_HEIGHT;
  } else {
    return PAGE_BAD_BIT_COUNT;
  }
  return (long long)fh.bfOffBits + nPixelBytes <= nFileLength ? PAGE_FITS : PAGE_TOO_SHORT;
}
