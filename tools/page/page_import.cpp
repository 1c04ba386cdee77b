// A drawing into a page file, the parts that need no picture library: its kind, its place on
// the page, its greys and the page made and written from them. The browser program builds these
// too and decodes the drawing itself.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "asset_files.h"
#include "page_tool.h"
#include "pages/TitleText.h"

namespace {
// Written under a temporary name and renamed, so that a failed import leaves the old file.
bool WriteSafely(const std::string& path, const std::function<bool(const std::string&)>& write) {
  // The temporary file lies beside the target, so the rename stays within one file system.
  std::string temporary = path + ".new";
  if (!write(temporary)) {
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

std::string TitleFileOf(const std::string& pageFile) { return pageFile + PAGE_TITLE_SUFFIX; }

// Sets error only when it returns false. The letters are checked first, since the width is
// measured on the converted text; a title exactly PAGE_TITLE_WIDTH wide still fits.
bool CheckTitle(const std::string& title, std::string& error) {
  WCHAR shown[PAGE_TITLE_LENGTH + 1];
  if (!TitleFromText((const unsigned char*)title.data(), title.size(), shown)) {
    error = "the title \"" + title + "\" cannot be shown: one line of at most " + std::to_string(PAGE_TITLE_LENGTH) +
            " letters, in the alphabets of western and central European languages";
    return false;
  }
  int width = TitleWidthOnStrip(shown);
  if (width <= PAGE_TITLE_WIDTH) return true;
  error = "the title \"" + title + "\" is too wide for the strip under the picture (" + std::to_string(width) +
          " of " + std::to_string(PAGE_TITLE_WIDTH) + " pixels): make it shorter";
  return false;
}

// Encodes each unit by itself, up to the closing zero: 0xE9 becomes C3 A9 and 0x20AC becomes E2 82
// AC. The shifts bind tighter than the | beside them.
std::string Utf8OfWide(const WCHAR* text) {
  std::string utf8;
  for (const WCHAR* p = text; *p; p++) {
    unsigned u = *p;
    if (u < 0x80) utf8 += char(u);
    else if (u < 0x800) utf8 += char(0xC0 | u >> 6), utf8 += char(0x80 | (u & 0x3F));
    else utf8 += char(0xE0 | u >> 12), utf8 += char(0x80 | (u >> 6 & 0x3F)), utf8 += char(0x80 | (u & 0x3F));
  }
  return utf8;
}

// A title that fails the check leaves the old title file as it was. An empty title skips the check
// and is saved as no bytes at all, without the newline.
bool WriteTitleFile(const std::string& titleFile, const std::string& title, std::string& error) {
  if (!title.empty() && !CheckTitle(title, error)) return false;
  std::vector<uint8_t> line(title.begin(), title.end());
  if (!title.empty()) line.push_back('\n');
  if (WriteSafely(titleFile, [&](const std::string& path) { return SaveBytes(path, line); })) return true;
  error = "cannot write " + titleFile + ": " + strerror(errno);
  return false;
}

DrawingKind KindOfDrawing(const uint8_t* bytes, size_t size, const std::string& name, std::string& error) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && memcmp(bytes, png, 8) == 0) return DRAWING_PNG;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DRAWING_BMP;
  // An SVG has no fixed first bytes, as an XML declaration or comments may precede its tag, so the
  // tag is sought anywhere in the head.
  std::string text(bytes, bytes + std::min(size, DRAWING_HEAD_BYTES));
  if (text.find("<svg") != std::string::npos) return DRAWING_SVG;
  error = name + " is not a PNG, SVG or BMP picture";
  return DRAWING_UNKNOWN;
}

namespace {
// The drawing pixels [from, to) along one side that page pixel i of a span of size page covers,
// for a drawing of size drawn along that side.
void Covered(int i, int page, int drawn, int& from, int& to) {
  // For 5 drawing pixels on 3 page pixels the spans are [0,2), [1,4) and [3,5): they overlap
  // rather than skip a pixel. When enlarging, 100 on 300, page pixel 4 gets [1,2), and neighbours
  // repeat it.
  from = int(std::floor(double(i) * drawn / page));
  to = std::max(from + 1, int(std::ceil(double(i + 1) * drawn / page)));
  from = std::min(from, drawn - 1);
  to = std::min(to, drawn);
}
}  // namespace

// Each page pixel takes the darkest drawing pixel it covers, because an average would pale a thin
// line on shrinking. What the drawing does not cover stays white, and a drawing without pixels
// gives a white page.
GreyPage PlaceDrawing(const GreyPicture& drawing, bool turn) {
  GreyPage page;
  page.grey.assign(size_t(PAGE_WIDTH) * PAGE_HEIGHT, 255);
  if (drawing.width <= 0 || drawing.height <= 0) return page;
  int w = turn ? drawing.height : drawing.width, h = turn ? drawing.width : drawing.height;
  Placement& p = page.placed;
  p.turned = turn;
  // The smaller ratio lets both sides fit: 1000x1000 gets 0.46, so 460x460 with 100 pixels of
  // margin left and right.
  p.scale = std::fmin(double(PAGE_WIDTH) / w, double(PAGE_HEIGHT) / h);
  // The lower bound keeps a very narrow drawing visible: 5000x1 would round to a height of 0.
  p.width = std::clamp(int(std::lround(w * p.scale)), 1, PAGE_WIDTH);
  p.height = std::clamp(int(std::lround(h * p.scale)), 1, PAGE_HEIGHT);
  p.x = (PAGE_WIDTH - p.width) / 2;
  p.y = (PAGE_HEIGHT - p.height) / 2;
  // (x, y) of the drawing as it lies on the page, turned or not
  auto at = [&](int x, int y) {
    // A clockwise quarter turn: the drawing's bottom left corner comes to the top left of the
    // page, its top left corner to the top right.
    return turn ? drawing.grey[size_t(drawing.height - 1 - x) * drawing.width + y]
                : drawing.grey[size_t(y) * drawing.width + x];
  };
  std::vector<int> columnFrom(p.width), columnTo(p.width);
  for (int i = 0; i < p.width; i++) Covered(i, p.width, w, columnFrom[i], columnTo[i]);
  for (int j = 0; j < p.height; j++) {
    int rowFrom, rowTo;
    Covered(j, p.height, h, rowFrom, rowTo);
    uint8_t* out = &page.grey[size_t(p.y + j) * PAGE_WIDTH + p.x];
    for (int i = 0; i < p.width; i++) {
      uint8_t darkest = 255;
      for (int y = rowFrom; y < rowTo; y++)
        for (int x = columnFrom[i]; x < columnTo[i]; x++) darkest = std::min(darkest, at(x, y));
      out[i] = darkest;
    }
  }
  return page;
}

// Four times the scale that fits the page, so PlaceDrawing picks the darkest of about 4x4 pixels
// for each page pixel. A 330x230 drawing fits at 2 and gets 8.
double VectorDrawingScale(double w, double h, bool turn) {
  if (turn) std::swap(w, h);
  return 4 * std::fmin(PAGE_WIDTH / w, PAGE_HEIGHT / h);
}

// The weights add up to 1000, so white stays exactly 255.
uint8_t GreyLevel(unsigned r, unsigned g, unsigned b) { return uint8_t((299 * r + 587 * g + 114 * b) / 1000); }

GreyPicture GreyOfRgba(const uint8_t* rgba, int width, int height) {
  GreyPicture picture;
  picture.width = width;
  picture.height = height;
  picture.grey.resize(size_t(width) * height);
  for (size_t i = 0; i < picture.grey.size(); i++) {
    const uint8_t* p = rgba + 4 * i;
    // The picture is laid on white paper: full transparency gives 255, and black at alpha 128
    // gives 127. The colours must not be multiplied by alpha beforehand.
    unsigned a = p[3], paper = 255 * (255 - a);
    picture.grey[i] = uint8_t((GreyLevel(p[0], p[1], p[2]) * a + paper) / 255);
  }
  return picture;
}

// Both refusals come before anything is written, so pageFile keeps its old content. After the
// photo refusal, report is still as the caller passed it.
bool ImportGrey(const GreyPage& page, const std::string& drawing, const std::string& pageFile, InkReport& report,
                std::string& error) {
  if (LooksLikePhoto(page)) {
    error = drawing + " looks like a photo or a painted picture, not a line drawing: use a drawing of dark lines on white";
    return false;
  }
  std::vector<uint8_t> ink = CleanInk(page, report);
  // Open lines leave the paper in one piece, which counts as one area; a closed shape makes at
  // least a second.
  if (report.areas < 2) {
    error = drawing + " holds no closed shapes to colour";
    return false;
  }
  std::vector<uint8_t> blank(ink.size());
  // Turns the mask round: 1 is now paper and 0 ink.
  for (size_t i = 0; i < ink.size(); i++) blank[i] = !ink[i];
  if (!WriteSafely(pageFile, [&](const std::string& path) { return WritePage1(path, blank); })) {
    error = "cannot write " + pageFile + ": " + strerror(errno);
    return false;
  }
  return true;
}
