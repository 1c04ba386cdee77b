// A drawing into a page file, the parts that need no picture library: its kind, its place on
// the page, its greys and the page made and written from them. The browser program builds these
// too and decodes the drawing itself.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "asset_files.h"
#include "page_tool.h"

namespace {
// Written under a temporary name and renamed, so that a failed import leaves the old file.
bool WritePageSafely(const std::string& path, const std::vector<uint8_t>& blank) {
  std::string temporary = path + ".new";
  if (!WritePage1(temporary, blank)) {
    remove(temporary.c_str());
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    remove(temporary.c_str());
    return false;
  }
  return true;
}
}  // namespace

DrawingKind KindOfDrawing(const uint8_t* bytes, size_t size, const std::string& name, std::string& error) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && memcmp(bytes, png, 8) == 0) return DRAWING_PNG;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DRAWING_BMP;
  std::string text(bytes, bytes + std::min(size, DRAWING_HEAD_BYTES));
  if (text.find("<svg") != std::string::npos) return DRAWING_SVG;
  error = name + " is not a PNG, SVG or BMP picture";
  return DRAWING_UNKNOWN;
}

// Nothing is kept free around the drawing: one that uses the edge of the paper to close its
// areas keeps them closed.
void FitDrawing(double w, double h, double& x, double& y, double& scale) {
  scale = std::fmin(PAGE_WIDTH / w, PAGE_HEIGHT / h);
  x = (PAGE_WIDTH - w * scale) / 2;
  y = (PAGE_HEIGHT - h * scale) / 2;
}

uint8_t GreyLevel(unsigned r, unsigned g, unsigned b) { return uint8_t((299 * r + 587 * g + 114 * b) / 1000); }

bool ImportGrey(const GreyPage& page, const std::string& drawing, const std::string& pageFile, int& areas,
                std::string& error) {
  if (LooksLikePhoto(page)) {
    error = drawing + " looks like a photo or a painted picture, not a line drawing: use a drawing of dark lines on white";
    return false;
  }
  std::vector<uint8_t> ink = CleanInk(page, areas);
  if (areas < 2) {
    error = drawing + " holds no closed shapes to colour";
    return false;
  }
  std::vector<uint8_t> blank(ink.size());
  for (size_t i = 0; i < ink.size(); i++) blank[i] = !ink[i];
  if (!WritePageSafely(pageFile, blank)) {
    error = "cannot write " + pageFile + ": " + strerror(errno);
    return false;
  }
  return true;
}
