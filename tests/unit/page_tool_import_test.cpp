// tintamo-page import: real drawings (SVG, PNG, BMP) become closed 1-bit pages; photographs and
// files it cannot read are refused with a message and leave the page file as it was.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "asset_files.h"
#include "assets_test_dirs.h"
#include "page_builder.h"
#include "page_tool.h"
#include "work_folder.h"

namespace {

const int W = PAGE_WIDTH, H = PAGE_HEIGHT;

void WriteText(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

// A circle and a house drawn with hairlines, each with a small gap, and a lone dot of ink.
const char* kOpenShapesSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="150">
  <path d="M 60 20 A 40 40 0 1 1 58.5 20.1" fill="none" stroke="black" stroke-width="0.4"/>
  <path d="M 120 70 L 120 130 L 180 130 L 180 70 L 150 40 L 121.5 68.5" fill="none" stroke="#222" stroke-width="0.4"/>
  <circle cx="100" cy="140" r="0.3" fill="black"/>
</svg>)";

// Runs the import; the message it prints goes into message.
int Import(const std::string& drawing, const std::string& page, std::string* message = nullptr) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  int rc = ImportCommand(drawing, page);
  std::string err = testing::internal::GetCapturedStderr();
  std::string out = testing::internal::GetCapturedStdout();
  if (message) *message = err + out;
  return rc;
}

PageFile LoadImported(const std::string& path) {
  PageFile page;
  EXPECT_TRUE(ReadPage(path, page));
  return page;
}

bool Ink(const PageFile& page, int x, int y) { return page.pixels[size_t(y) * W + x] == PAGE_OUTLINE; }

// The pixels a 4-neighbour fill from (x, y) reaches, as the program's fill spreads.
std::vector<uint8_t> FillFrom(const PageFile& page, int x0, int y0) {
  std::vector<uint8_t> reached(size_t(W) * H, 0);
  std::vector<int> todo = {y0 * W + x0};
  reached[todo[0]] = 1;
  while (!todo.empty()) {
    int p = todo.back();
    todo.pop_back();
    int x = p % W, y = p / W;
    const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= W || n[1] >= H) continue;
      int q = n[1] * W + n[0];
      if (!reached[q] && !Ink(page, n[0], n[1])) reached[q] = 1, todo.push_back(q);
    }
  }
  return reached;
}

// Every ink pixel lies in a 2x2 block of ink: no outline is a hairline.
bool OutlinesAtLeastTwoThick(const PageFile& page) {
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      if (!Ink(page, x, y)) continue;
      bool inBlock = false;
      for (int oy = -1; oy <= 0; oy++)
        for (int ox = -1; ox <= 0; ox++) {
          int x0 = x + ox, y0 = y + oy;
          if (x0 >= 0 && y0 >= 0 && x0 + 1 < W && y0 + 1 < H)
            inBlock |= Ink(page, x0, y0) && Ink(page, x0 + 1, y0) && Ink(page, x0, y0 + 1) && Ink(page, x0 + 1, y0 + 1);
        }
      if (!inBlock) return false;
    }
  return true;
}

// The drawing's place on the page: the box around its ink.
struct Box {
  int left = W, top = H, right = -1, bottom = -1;
};
Box InkBox(const PageFile& page) {
  Box b;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      if (Ink(page, x, y)) b.left = std::min(b.left, x), b.right = std::max(b.right, x), b.top = std::min(b.top, y),
                           b.bottom = std::max(b.bottom, y);
  return b;
}

// An RGB drawing made with cairo: black outlines, antialiased, on white.
void DrawPng(const std::string& path, int width, int height, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  draw(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
}

// Two rings side by side, drawn in a wide picture: three areas.
void TwoRings(cairo_t* cr) {
  cairo_set_line_width(cr, 6);
  cairo_arc(cr, 250, 150, 100, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_arc(cr, 750, 150, 100, 0, 2 * M_PI);
  cairo_stroke(cr);
}

// An uncompressed BMP of the given bit count (8: grey palette, 24 or 32) from a grey function.
Bytes MakeBmp(int width, int height, int bits, bool topDown, const std::function<uint8_t(int, int)>& grey) {
  int stride = ((width * bits + 31) / 32) * 4, colours = bits == 8 ? 256 : 0;
  uint32_t offBits = 14 + 40 + 4 * colours;
  Bytes b(offBits + size_t(stride) * height, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, offBits);
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(width));
  Put32(b, 22, uint32_t(topDown ? -height : height));
  Put16(b, 26, 1);
  Put16(b, 28, uint16_t(bits));
  for (int i = 0; i < colours; i++) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = uint8_t(i);
  for (int y = 0; y < height; y++) {
    uint8_t* row = &b[offBits + size_t(topDown ? y : height - 1 - y) * stride];
    for (int x = 0; x < width; x++) {
      uint8_t g = grey(x, y);
      if (bits == 8) row[x] = g;
      else for (int c = 0; c < 3; c++) row[x * bits / 8 + c] = g;
    }
  }
  return b;
}

// A square frame 6 px wide with a cross inside: five areas.
uint8_t FrameWithCross(int x, int y) {
  bool frame = (x >= 20 && x < 180 && y >= 20 && y < 180) && !(x >= 26 && x < 174 && y >= 26 && y < 174);
  bool cross = (x >= 97 && x < 103 && y >= 20 && y < 180) || (y >= 97 && y < 103 && x >= 20 && x < 180);
  return frame || cross ? 0 : 255;
}

TEST(PageToolImportTest, SvgWithHairlinesAndGapsBecomesAClosedPage) {
  WorkFolder folder;
  WriteText("open.svg", kOpenShapesSvg);
  std::string message;
  ASSERT_EQ(Import("open.svg", "mine.tn7", &message), 0) << message;
  EXPECT_NE(message.find("3 areas"), std::string::npos) << message;
  PageFile page = LoadImported("mine.tn7");
  EXPECT_EQ(page.magic, 0x3754);
  EXPECT_EQ(page.bitCount, 1);
  EXPECT_EQ(page.blankFlag, 1);
  // The drawing spans 200x150 units, so scaled by 3.07 and centred; (60, 60) is inside the circle,
  // (150, 100) inside the house, and neither fill leaks outside.
  auto at = [](double ux, double uy) { return std::make_pair(int(23.3 + ux * 460 / 150.0), int(uy * 460 / 150.0)); };
  auto circle = at(60, 60), house = at(150, 100), outside = at(100, 10);
  std::vector<uint8_t> reached = FillFrom(page, circle.first, circle.second);
  EXPECT_FALSE(reached[outside.second * W + outside.first]);
  EXPECT_FALSE(reached[house.second * W + house.first]);
  reached = FillFrom(page, house.first, house.second);
  EXPECT_FALSE(reached[outside.second * W + outside.first]);
  EXPECT_TRUE(OutlinesAtLeastTwoThick(page));
  // The lone dot is a speck and gone.
  auto dot = at(100, 140);
  for (int dy = -3; dy <= 3; dy++)
    for (int dx = -3; dx <= 3; dx++) EXPECT_FALSE(Ink(page, dot.first + dx, dot.second + dy));
  PageCheck check = CheckPageFile("mine.tn7");
  EXPECT_TRUE(check.valid) << check.problem;
  EXPECT_EQ(check.areas, 3);
}

// A sun whose rays stop short of it: their ends close nothing and are left as drawn.
TEST(PageToolImportTest, LineEndsThatCloseNothingStayAsDrawn) {
  WorkFolder folder;
  WriteText("sun.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="660" height="460">
    <circle cx="330" cy="230" r="60" fill="none" stroke="black" stroke-width="3"/>
    <path d="M 330 164 L 330 120 M 396 230 L 440 230 M 330 296 L 330 340 M 264 230 L 220 230"
          stroke="black" stroke-width="3"/>
  </svg>)");
  std::string message;
  ASSERT_EQ(Import("sun.svg", "sun.tn7", &message), 0) << message;
  PageFile page = LoadImported("sun.tn7");
  // Between the circle (outer edge at 291.5) and the ray starting at 296 the paper stays.
  EXPECT_FALSE(Ink(page, 330, 294));
  EXPECT_FALSE(Ink(page, 394, 230));
  EXPECT_EQ(CheckPageFile("sun.tn7").areas, 2);
}

// The build's own six pages, shared as PNG and imported again, come back as they were drawn.
TEST(PageToolImportTest, TheSixPagesSurviveExportAndImport) {
  for (const char* name : {"compgam", "dollhous", "farmset", "stuffed", "tricycle", "buy_me7"}) {
    SCOPED_TRACE(name);
    WorkFolder folder;
    std::string original = PlayDir() + "/" + name + ".tn7";
    testing::internal::CaptureStdout();
    int exported = ExportCommand(original, "page.png");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(exported, 0);
    std::string message;
    ASSERT_EQ(Import("page.png", "again.tn7", &message), 0) << message;
    PageFile before, after;
    ASSERT_TRUE(ReadPage(original, before));
    ASSERT_TRUE(ReadPage("again.tn7", after));
    int changed = 0;
    for (size_t i = 0; i < before.pixels.size(); i++) changed += before.pixels[i] != after.pixels[i];
    EXPECT_LE(changed, 100);  // a few narrow gaps closed at most
    EXPECT_GE(CheckPageFile("again.tn7").areas, CheckPageFile(original).areas);
  }
}

TEST(PageToolImportTest, WidePngIsScaledToFitAndCentred) {
  WorkFolder folder;
  DrawPng("rings.png", 1000, 300, TwoRings);
  std::string message;
  ASSERT_EQ(Import("rings.png", "rings.tn7", &message), 0) << message;
  PageFile page = LoadImported("rings.tn7");
  Box box = InkBox(page);
  // The width decides: 1000 px into 660, proportions kept.
  double scale = 660.0 / 1000;
  EXPECT_NEAR(box.right - box.left, 706 * scale, 4);  // ring to ring, stroke included
  EXPECT_NEAR(box.bottom - box.top, 206 * scale, 4);
  EXPECT_NEAR((box.left + box.right) / 2.0, W / 2.0, 2);
  EXPECT_NEAR((box.top + box.bottom) / 2.0, H / 2.0, 2);
  EXPECT_EQ(CheckPageFile("rings.tn7").areas, 3);
}

TEST(PageToolImportTest, BmpDrawingsOfEachKindRead) {
  struct Case {
    int bits;
    bool topDown;
  };
  for (const Case& c : {Case{8, false}, Case{24, false}, Case{24, true}, Case{32, true}}) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits" << (c.topDown ? ", top-down" : ""));
    WorkFolder folder;
    WriteBytes("frame.bmp", MakeBmp(200, 200, c.bits, c.topDown, FrameWithCross));
    std::string message;
    ASSERT_EQ(Import("frame.bmp", "frame.tn7", &message), 0) << message;
    EXPECT_EQ(CheckPageFile("frame.tn7").areas, 5);
  }
}

TEST(PageToolImportTest, PhotoIsRefused) {
  WorkFolder folder;
  // Soft shading everywhere, as in a photograph.
  DrawPng("photo.png", 400, 300, [](cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_radial(150, 100, 10, 200, 150, 300);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.9, 0.8, 0.6);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.2, 0.3, 0.5);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
  });
  WriteBytes("keep.tn7", BuildPage8([](int x, int y) { return uint8_t(x % 7 ? 3 : 0); }));
  Bytes before = ReadBytes("keep.tn7");
  std::string message;
  EXPECT_EQ(Import("photo.png", "keep.tn7", &message), 1);
  EXPECT_NE(message.find("photo"), std::string::npos) << message;
  EXPECT_EQ(ReadBytes("keep.tn7"), before);
}

TEST(PageToolImportTest, WhatCannotBeReadIsRefusedAndTheOldPageKept) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* says;
  };
  Bytes bmp = MakeBmp(50, 50, 24, false, FrameWithCross);
  Bytes shortBmp(bmp.begin(), bmp.begin() + 500);
  Bytes rle = bmp;
  Put32(rle, 30, 1);  // BI_RLE8
  const Case cases[] = {
      {"missing.png", [] {}, "cannot open missing.png"},
      {"empty.svg", [] { WriteText("empty.svg", ""); }, "not a PNG, SVG or BMP"},
      {"letter.png", [] { WriteText("letter.png", "Dear Santa"); }, "not a PNG, SVG or BMP"},
      {"cut.png", [] {
         DrawPng("whole.png", 300, 200, TwoRings);
         Bytes png = ReadBytes("whole.png");
         WriteBytes("cut.png", Bytes(png.begin(), png.begin() + png.size() / 2));
       }, "broken PNG"},
      {"cut.bmp", [&] { WriteBytes("cut.bmp", shortBmp); }, "BMP"},
      {"rle.bmp", [&] { WriteBytes("rle.bmp", rle); }, "compressed BMP"},
      {"broken.svg", [] { WriteText("broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><circle r='3'"); },
       "broken SVG"},
      {"blank.svg", [] { WriteText("blank.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>"); },
       "no closed shapes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder;
    c.make();
    WriteBytes("page.tn7", BuildPage8([](int x, int y) { return uint8_t(y % 5 ? 9 : 0); }));
    Bytes before = ReadBytes("page.tn7");
    std::string message;
    EXPECT_EQ(Import(c.name, "page.tn7", &message), 1);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(ReadBytes("page.tn7"), before);
    EXPECT_FALSE(FileExists("page.tn7.new"));
  }
}

}  // namespace
