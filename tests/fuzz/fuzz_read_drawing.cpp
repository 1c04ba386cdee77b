// Any bytes as a drawing for the page tool's import (PNG, SVG or BMP, by its content), upright
// when the input's size is even and turned a quarter when odd. A drawing it reads lies inside
// the page, white around it; one it refuses says why. A BMP input is compact (FuzzExpand).
#include <stdlib.h>

#include <string>
#include <vector>

#include "asset_files.h"
#include "fuzz_support.h"
#include "page_tool.h"

static const size_t BMP_HEADERS = 54, BMP_MOST = 4 << 20;
static std::string DrawingPath;
static std::vector<uint8_t> File;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp();
  DrawingPath = FuzzPath("drawing");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize) {
  if (nSize >= 2 && lpData[0] == 'B' && lpData[1] == 'M') FuzzExpand(lpData, nSize, BMP_HEADERS, BMP_MOST, File);
  else File.assign(lpData, lpData + nSize);
  FuzzWriteFile(DrawingPath, File.data(), File.size());
  GreyPage page;
  std::string error;
  const bool bTurn = nSize % 2 == 1;
  if (!ReadDrawing(DrawingPath, bTurn, page, error)) {
    if (error.empty()) abort();
    return 0;
  }
  const Placement& p = page.placed;
  if (page.grey.size() != size_t(PAGE_WIDTH) * PAGE_HEIGHT) abort();
  if (p.turned != bTurn || !(p.scale > 0)) abort();
  if (p.x < 0 || p.y < 0 || p.width < 1 || p.height < 1 || p.x + p.width > PAGE_WIDTH || p.y + p.height > PAGE_HEIGHT)
    abort();
  // Centred, so it fills the page one way.
  if (p.x != (PAGE_WIDTH - p.width) / 2 || p.y != (PAGE_HEIGHT - p.height) / 2) abort();
  if (p.width != PAGE_WIDTH && p.height != PAGE_HEIGHT) abort();
  for (int y = 0; y < PAGE_HEIGHT; y++)
    for (int x = 0; x < PAGE_WIDTH; x++)
      if ((x < p.x || y < p.y || x >= p.x + p.width || y >= p.y + p.height) && page.grey[y * PAGE_WIDTH + x] != 255)
        abort();
  return 0;
}
