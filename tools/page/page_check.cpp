// Whether a file is a page the program can show, as its reader decides, and its areas.
#include <string.h>

#include "asset_files.h"
#include "pages/PageHeader.h"
#include "page_ink.h"
#include "page_tool.h"

// Stops at the first problem found. bitCount and blankFlag may be filled in even then, so look at
// valid first; it turns true only at the very end.
PageCheck CheckPageFile(const std::string& path) {
  PageCheck result;
  std::vector<uint8_t> b;
  if (!LoadBytes(path, b)) {
    result.problem = "cannot be read";
    return result;
  }
  // The size is tested first, so the bytes looked at here and both header copies below stay inside
  // the file.
  if (b.size() < 14 + 40 || b[0] != 'T' || b[1] != '7') {
    result.problem = "not a Tintamo page (no \"T7\" at its start)";
    return result;
  }
  BITMAPFILEHEADER fh;
  BITMAPINFOHEADER ih;
  memcpy(&fh, &b[0], sizeof fh);
  memcpy(&ih, &b[14], sizeof ih);
  result.bitCount = ih.biBitCount;
  result.blankFlag = fh.bfReserved1;
  switch (CheckPageHeaders(fh, ih, (long long)b.size())) {
    case PAGE_FITS: break;
    case PAGE_NOT_660X460: result.problem = "not a 660x460 page"; return result;
    case PAGE_BAD_IMAGE_SIZE: result.problem = "its pixel size does not match the page"; return result;
    case PAGE_BAD_BIT_COUNT: result.problem = "neither a 1-bit nor an 8-bit page"; return result;
    case PAGE_BAD_PLANES: result.problem = "its plane count is not 1"; return result;
    case PAGE_COMPRESSED: result.problem = "its pixels are compressed"; return result;
    case PAGE_BAD_COLOR_COUNT: result.problem = "its colour count does not fit its bit count"; return result;
    case PAGE_TOO_SHORT: result.problem = "shorter than its headers say"; return result;
  }
  PageFile page;
  if (!ReadPage(path, page)) {
    result.problem = "its pixels cannot be read";
    return result;
  }
  std::vector<uint8_t> ink(page.pixels.size());
  // Only the outline value separates areas. A region painted in several colours is therefore still
  // one area, and the count does not change as a page is coloured, as long as its outline pixels
  // stay.
  for (size_t i = 0; i < ink.size(); i++) ink[i] = page.pixels[i] == PAGE_OUTLINE;
  // Each region reported is counted, however small.
  Components(ink, 0, false, [&](const std::vector<int>&) { result.areas++; });
  result.valid = true;
  return result;
}
