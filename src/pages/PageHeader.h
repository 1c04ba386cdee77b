// Whether a page file's headers describe a page the page buffers can hold and the blit shows as
// stored. Pure arithmetic, shared by the page reader and the page tool.
#pragma once

#include <windows.h>

enum PageHeaderFit {
  PAGE_FITS = 0,
  PAGE_NOT_660X460,     // info header size, width or height other than 40, 660, 460
  PAGE_BAD_IMAGE_SIZE,  // an 8-bit page whose image size is not 303,600
  PAGE_BAD_BIT_COUNT,   // neither 1 nor 8 bits per pixel
  PAGE_BAD_PLANES,      // planes other than 1
  PAGE_COMPRESSED,      // compression other than none
  PAGE_BAD_COLOR_COUNT, // a colour count other than 0 or the full table for the bit count
  PAGE_TOO_SHORT,       // the pixels its headers promise run past the end of the file
};

PageHeaderFit CheckPageHeaders(const BITMAPFILEHEADER& fh, const BITMAPINFOHEADER& ih, long long nFileLength);
