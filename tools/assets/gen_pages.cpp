// Draws the six page files from their sketches (pages/NAME.sketch): 1-bit 660x460 line
// drawings with the blank flag set, cleaned so that every outline is at least 2 pixels
// thick, no stray specks of ink remain and no area is too small to hit.
// Usage: gen_pages PAGESDIR OUTDIR
#include <algorithm>
#include <cstdio>
#include <vector>

#include "asset_files.h"
#include "page_ink.h"
#include "paint.h"
#include "sketch.h"

namespace {

const char* const Pages[6] = {"compgam", "dollhous", "farmset", "stuffed", "tricycle", "buy_me7"};
const int W = PAGE_WIDTH, H = PAGE_HEIGHT;
const int SMALLEST_INK = 40;    // pixels; smaller ink components are specks
const int SMALLEST_AREA = 120;  // pixels; smaller blank areas are closed with ink

bool MakePage(const std::string& sketch, const std::string& outFile) {
  Canvas canvas(W, H, 0xFFFFFF);
  std::string error;
  if (!DrawSketch(canvas.cr, sketch, true, error)) {
    fprintf(stderr, "gen_pages: %s\n", error.c_str());
    return false;
  }
  std::vector<Rgb> rgb = canvas.Pixels();
  std::vector<uint8_t> ink(size_t(W) * H);
  for (size_t i = 0; i < ink.size(); i++) ink[i] = (rgb[i].r + rgb[i].g + rgb[i].b) < 3 * 128;
  Thicken(ink);
  Components(ink, 1, true, [&](const std::vector<int>& c) {
    if (int(c.size()) < SMALLEST_INK)
      for (int p : c) ink[p] = 0;
  });
  int areas = 0, small = 0, large = 0, smallest = W * H;
  Components(ink, 0, false, [&](const std::vector<int>& c) {
    if (int(c.size()) < SMALLEST_AREA) {
      for (int p : c) ink[p] = 1;
      return;
    }
    areas++;
    small += c.size() < 2500;
    large += c.size() > 30000;
    smallest = std::min(smallest, int(c.size()));
  });
  std::vector<uint8_t> blank(ink.size());
  for (size_t i = 0; i < ink.size(); i++) blank[i] = !ink[i];
  printf("%s: %d areas (%d below 2,500 px, %d above 30,000 px, smallest %d px)\n", outFile.c_str(), areas, small,
         large, smallest);
  return WritePage1(outFile, blank);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s PAGESDIR OUTDIR\n", argv[0]);
    return 2;
  }
  for (const char* name : Pages)
    if (!MakePage(std::string(argv[1]) + "/" + name + ".sketch", std::string(argv[2]) + "/" + name + ".tn7"))
      return 1;
  return 0;
}
