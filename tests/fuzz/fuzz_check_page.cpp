// Any bytes as a page file for the page tool's check and export. A page it finds valid is split
// into areas and outline exactly, and its export reads back as the program shows it: blank
// pixels white, the others in the page's own colours (a 1-bit page's outline black); one it
// refuses says why. The input is compact (FuzzExpand).
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "asset_files.h"
#include "fuzz_support.h"
#include "page_tool.h"

static const size_t HEADERS = 1078, MOST = 320000;
static std::string PagePath, PicturePath;
static std::vector<uint8_t> File;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp();
  PagePath = FuzzPath("page.tn7");
  PicturePath = FuzzPath("page.png");
  // The export tells what it wrote.
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize) {
  FuzzExpand(lpData, nSize, HEADERS, MOST, File);
  FuzzWriteFile(PagePath, File.data(), File.size());
  PageCheck check = CheckPageFile(PagePath);
  if (!check.valid) {
    if (check.problem.empty()) abort();
    return 0;
  }
  PageFile page;
  if (!ReadPage(PagePath, page) || page.pixels.size() != check.areaOf.size()) abort();
  if (check.areas != int(check.list.size())) abort();
  std::vector<int> counted(check.list.size(), 0);
  for (size_t i = 0; i < page.pixels.size(); i++) {
    int area = check.areaOf[i];
    if ((area == 0) != (page.pixels[i] == PAGE_OUTLINE) || area > check.areas) abort();
    if (area) counted[area - 1]++;
  }
  for (size_t a = 0; a < check.list.size(); a++) {
    const PageArea& area = check.list[a];
    if (counted[a] != area.pixels || check.areaOf[area.y * PAGE_WIDTH + area.x] != int(a + 1)) abort();
    if (area.x < area.left || area.x > area.right || area.y < area.top || area.y > area.bottom) abort();
  }
  for (const LeakWarning& leak : check.leaks)
    if (leak.area < 0 || leak.area >= check.areas || leak.what.empty()) abort();

  if (ExportCommand(PagePath, PicturePath) != 0) abort();
  GreyPage picture;
  std::string error;
  if (!ReadDrawing(PicturePath, false, picture, error) || picture.placed.width != PAGE_WIDTH) abort();
  for (size_t i = 0; i < page.pixels.size(); i++) {
    const uint8_t n = page.pixels[i], *entry = &File[14 + 40 + 4 * n];  // blue, green, red
    const uint8_t shown = n == PAGE_BLANK ? 255 : page.bitCount == 8 ? GreyLevel(entry[2], entry[1], entry[0]) : 0;
    if (picture.grey[i] != shown) abort();
  }
  return 0;
}
