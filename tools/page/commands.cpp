// The three commands of tintamo-page.
#include <png.h>
#include <stdio.h>

#include <cstring>

#include "asset_files.h"
#include "page_tool.h"

// The two steps share one error text: ImportGrey runs only when ReadDrawing has succeeded, so the
// message belongs to the step that failed.
int ImportCommand(const std::string& drawing, const std::string& pageFile) {
  GreyPage grey;
  std::string error;
  int areas = 0;
  if (!ReadDrawing(drawing, grey, error) || !ImportGrey(grey, drawing, pageFile, areas, error)) {
    fprintf(stderr, "tintamo-page: %s\n", error.c_str());
    return 1;
  }
  printf("%s: a fresh page with %d areas\n", pageFile.c_str(), areas);
  return 0;
}

// The page is checked in full before it is read for export. ReadPage then supplies the pixel
// values, while the raw bytes are loaded as well for the palette.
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
      // The palette follows the 14-byte and 40-byte headers, four bytes an entry: pixel value 3
      // has its colour at byte 66. The order is turned round because the PNG wants red first.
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
  // A row stride of 0 tells libpng that the rows are packed without padding, as rgb is.
  if (!png_image_write_to_file(&image, pngFile.c_str(), 0, rgb.data(), 0, nullptr)) {
    fprintf(stderr, "tintamo-page: cannot write %s: %s\n", pngFile.c_str(), image.message);
    return 1;
  }
  printf("%s: the page as a picture\n", pngFile.c_str());
  return 0;
}

// The verdict goes to standard output either way; the return value of 1 is what tells a script
// that the page is not valid.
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
