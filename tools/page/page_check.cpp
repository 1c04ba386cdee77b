// Whether a file is a page the program can show, as its reader decides, and its areas.
#include "asset_files.h"
#include "page_ink.h"
#include "page_tool.h"

PageCheck CheckPageFile(const std::string& path) {
  PageCheck result;
  std::vector<uint8_t> b;
  if (!LoadBytes(path, b)) {
    result.problem = "cannot be read";
    return result;
  }
  if (b.size() < 14 + 40 || b[0] != 'T' || b[1] != '7') {
    result.problem = "not a Tintamo page (no \"T7\" at its start)";
    return result;
  }
  uint32_t offBits = Get32(&b[10]), headerSize = Get32(&b[14]), sizeImage = Get32(&b[34]);
  int32_t width = int32_t(Get32(&b[18])), height = int32_t(Get32(&b[22]));
  result.bitCount = int(Get16(&b[28]));
  result.blankFlag = int(Get16(&b[6]));
  if (headerSize != 40 || width != PAGE_WIDTH || height != PAGE_HEIGHT) {
    result.problem = "not a 660x460 page";
    return result;
  }
  long long pixelBytes;
  if (result.bitCount == 8) {
    if (sizeImage != uint32_t(PAGE_WIDTH) * PAGE_HEIGHT) {
      result.problem = "its pixel size does not match the page";
      return result;
    }
    pixelBytes = sizeImage;
  } else if (result.bitCount == 1) {
    pixelBytes = (long long)((PAGE_WIDTH + 31) / 32 * 4) * PAGE_HEIGHT;
  } else {
    result.problem = "neither a 1-bit nor an 8-bit page";
    return result;
  }
  if ((long long)offBits + pixelBytes > (long long)b.size()) {
    result.problem = "shorter than its headers say";
    return result;
  }
  PageFile page;
  if (!ReadPage(path, page)) {
    result.problem = "its pixels cannot be read";
    return result;
  }
  std::vector<uint8_t> ink(page.pixels.size());
  for (size_t i = 0; i < ink.size(); i++) ink[i] = page.pixels[i] == PAGE_OUTLINE;
  Components(ink, 0, false, [&](const std::vector<int>&) { result.areas++; });
  result.valid = true;
  return result;
}
