// The three commands of tintamo-page.
#include <png.h>
#include <stdio.h>

#include <cstring>

#include "asset_files.h"
#include "page_tool.h"

namespace {
// What the import did to the drawing, in a few lines.
void TellImport(const std::string& pageFile, const GreyPage& page, const InkReport& report) {
  const Placement& p = page.placed;
  printf("%s: a fresh page with %d areas\n", pageFile.c_str(), report.areas);
  printf("  the drawing %s, scaled by %.3g to %dx%d at (%d, %d)\n", p.turned ? "turned a quarter" : "upright",
         p.scale, p.width, p.height, p.x, p.y);
  if (!p.turned && p.height > p.width)
    printf("  a tall drawing: --rotate turns it a quarter to fill more of the page\n");
  printf("  ink: darker than grey %d", DARK_INK_GREY);
  if (report.faintBelow)
    printf("; lighter lines darker than grey %d on paper of grey %d (%d pixels)", report.faintBelow, report.paper,
           report.faintPixels);
  printf("\n  %d lines carried on to the page's edge, %d pixels of ink added to make every line 2 wide\n",
         report.edgeLines, report.thickened);
}
}  // namespace

int ImportCommand(const std::string& drawing, const std::string& pageFile, const ImportOptions& options) {
  GreyPage grey;
  std::string error;
  InkReport report;
  if (!ReadDrawing(drawing, options.turn, grey, error) || !ImportGrey(grey, drawing, pageFile, report, error)) {
    fprintf(stderr, "tintamo-page: %s\n", error.c_str());
    return 1;
  }
  TellImport(pageFile, grey, report);
  return 0;
}

int ExportCommand(const std::string& pageFile, const std::string& pngFile) {
  PageCheck check = CheckPageFile(pageFile);
  if (!check.valid) {
    fprintf(stderr, "tintamo-page: %s: %s\n", pageFile.c_str(), check.problem.c_str());
    return 1;
  }
  PageFile page;
  std::vector<uint8_t> bytes;
  if (!ReadPage(pageFile, page) || !LoadBytes(pageFile, bytes)) {
    fprintf(stderr, "tintamo-page: cannot read %s\n", pageFile.c_str());
    return 1;
  }
  std::vector<uint8_t> rgb(page.pixels.size() * 3);
  for (size_t i = 0; i < page.pixels.size(); i++) {
    uint8_t n = page.pixels[i];
    uint8_t* out = &rgb[i * 3];
    if (page.bitCount == 8) {
      const uint8_t* entry = &bytes[14 + 40 + 4 * n];  // blue, green, red
      out[0] = entry[2], out[1] = entry[1], out[2] = entry[0];
    } else {
      memset(out, n == PAGE_OUTLINE ? 0 : 255, 3);
    }
  }
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = PAGE_WIDTH;
  image.height = PAGE_HEIGHT;
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, pngFile.c_str(), 0, rgb.data(), 0, nullptr)) {
    fprintf(stderr, "tintamo-page: cannot write %s: %s\n", pngFile.c_str(), image.message);
    return 1;
  }
  printf("%s: the page as a picture\n", pngFile.c_str());
  return 0;
}

int CheckCommand(const std::string& pageFile) {
  PageCheck check = CheckPageFile(pageFile);
  if (!check.valid) {
    printf("%s: not a valid page: %s\n", pageFile.c_str(), check.problem.c_str());
    return 1;
  }
  printf("%s: a valid %d-bit page, %s, %d areas\n", pageFile.c_str(), check.bitCount,
         check.blankFlag ? "blank" : "coloured", check.areas);
  return 0;
}
