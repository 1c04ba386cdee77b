// Any bytes as a decoded drawing for the import's own rules, the path the browser program takes:
// two bytes and the low bits of a third give the width and height (1..2048), its bit 6 turns the
// drawing a quarter and bit 7 makes the pixels one grey byte each instead of RGBA; the pixels
// follow, repeated to fill the picture. A page it makes is a valid page with as many areas as
// the import says; a drawing it refuses leaves the old page file as it was.
#include <stdlib.h>

#include <string>
#include <vector>

#include "asset_files.h"
#include "fuzz_support.h"
#include "page_tool.h"

static const std::vector<uint8_t> OLD_PAGE = {'o', 'l', 'd'};
static std::string PagePath;
static std::vector<uint8_t> Rgba;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp();
  PagePath = FuzzPath("page.tn7");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize) {
  if (nSize < 3) return 0;
  const int width = 1 + lpData[0] + 256 * (lpData[2] & 7), height = 1 + lpData[1] + 256 * (lpData[2] >> 3 & 7);
  const bool bTurn = lpData[2] & 0x40, bGrey = lpData[2] & 0x80;
  const uint8_t* lpPixels = lpData + 3;
  const size_t nPixelBytes = nSize - 3;
  Rgba.assign(size_t(width) * height * 4, 255);
  if (nPixelBytes)
    for (size_t i = 0, n = 0; i < Rgba.size(); i += 4, n++) {
      if (bGrey) {
        Rgba[i] = Rgba[i + 1] = Rgba[i + 2] = lpPixels[n % nPixelBytes];
      } else {
        for (size_t c = 0; c < 4; c++) Rgba[i + c] = lpPixels[(4 * n + c) % nPixelBytes];
      }
    }

  FuzzWriteFile(PagePath, OLD_PAGE.data(), OLD_PAGE.size());
  GreyPage page = PlaceDrawing(GreyOfRgba(Rgba.data(), width, height), bTurn);
  InkReport report;
  std::string error;
  if (!ImportGrey(page, "drawing", PagePath, report, error)) {
    std::vector<uint8_t> kept;
    if (error.empty() || !LoadBytes(PagePath, kept) || kept != OLD_PAGE) abort();
    return 0;
  }
  PageCheck check = CheckPageFile(PagePath);
  if (!check.valid || check.bitCount != 1 || check.areas != report.areas || report.areas < 2) abort();
  return 0;
}
