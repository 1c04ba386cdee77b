// tintamo-page import: real drawings (SVG, PNG, BMP) become closed 1-bit pages; photographs and
// files it cannot read are refused with a message and leave the page file as it was.
#include <cairo.h>
#include <glib.h>
#include <png.h>
#include <windows.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "asset_files.h"
#include "assets_test_dirs.h"
#include "page_builder.h"
#include "page_tool.h"
#include "shell/InstanceName.h"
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
int Import(const std::string& drawing, const std::string& page, std::string* message = nullptr,
           const ImportOptions& options = {}) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  int rc = ImportCommand(drawing, page, options);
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
  WriteBytes("keep.tn7", BuildPage8([](int x, int /*y*/) { return uint8_t(x % 7 ? 3 : 0); }));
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
    WriteBytes("page.tn7", BuildPage8([](int /*x*/, int y) { return uint8_t(y % 5 ? 9 : 0); }));
    Bytes before = ReadBytes("page.tn7");
    std::string message;
    EXPECT_EQ(Import(c.name, "page.tn7", &message), 1);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(ReadBytes("page.tn7"), before);
    EXPECT_FALSE(FileExists("page.tn7.new"));
  }
}

// An SVG reads nothing from outside its own bytes: pictures, style sheets and included files it
// names are left out, by absolute or relative path alike; a picture inside it as a data: URL is drawn.
TEST(PageToolImportTest, SvgDrawsNothingItNamesOutsideItself) {
  WorkFolder folder;
  DrawPng("rings.png", 500, 150, [](cairo_t* cr) {
    cairo_set_line_width(cr, 12);
    cairo_arc(cr, 125, 75, 55, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, 375, 75, 55, 0, 2 * M_PI);
    cairo_stroke(cr);
  });
  Bytes png = ReadBytes("rings.png");
  gchar* base64 = g_base64_encode(png.data(), png.size());
  std::string dataUrl = std::string("data:image/png;base64,") + base64;
  g_free(base64);
  WriteText("box.xml", "<rect x='200' y='100' width='120' height='80' fill='none' stroke='black' stroke-width='4'/>");
  WriteText("shown.css", "rect { visibility: visible; }");
  std::string folderName = folder.Path().substr(folder.Path().rfind('/') + 1);
  // A circle (its inside and the paper: two areas) and what the case adds.
  auto svg = [](const std::string& before, const std::string& added) {
    return before + "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                    "xmlns:xi='http://www.w3.org/2001/XInclude' width='400' height='300'>"
                    "<circle cx='80' cy='150' r='50' fill='none' stroke='black' stroke-width='4'/>" +
           added + "</svg>";
  };
  auto image = [](const std::string& href) {
    return "<image x='150' y='100' width='240' height='72' xlink:href='" + href + "'/>";
  };
  const struct {
    const char* name;
    std::string text;
    int areas;
  } cases[] = {
      {"absolute picture", svg("", image("file://" + folder.File("rings.png"))), 2},
      {"relative picture", svg("", image("rings.png")), 2},
      {"relative picture through ..", svg("", image("../" + folderName + "/rings.png")), 2},
      {"style sheet", svg("<?xml-stylesheet type='text/css' href='shown.css'?>",
                          "<rect x='200' y='100' width='120' height='80' fill='none' stroke='black' "
                          "stroke-width='4' visibility='hidden'/>"), 2},
      {"included file", svg("", "<xi:include href='box.xml' parse='xml'/>"), 2},
      {"picture inside", svg("", image(dataUrl)), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText("linked.svg", c.text);
    std::string message;
    ASSERT_EQ(Import("linked.svg", "page.tn7", &message), 0) << message;
    EXPECT_EQ(CheckPageFile("page.tn7").areas, c.areas) << message;
  }
}

// The drawings of a teacher: each colours as drawn. Every point of apart lies in an area of its
// own (so shapes open only at the drawing's edge stay closed, lines stay, small shapes stay),
// every pair of together in one area; the page has the areas the drawing has.
struct TeacherDrawing {
  const char* name;
  int width, height;  // the drawing's own size
  std::function<void(const std::string&)> make = {};
  int areas = 0;
  std::vector<std::pair<double, double>> apart = {};  // in the drawing's own units
  std::vector<std::pair<std::pair<double, double>, std::pair<int, int>>> together = {};  // drawing, page
  ImportOptions options = {};
  const char* says = "";
};

// The page pixel of a drawing's point, placed as the import places it upright.
std::pair<int, int> OnPage(const TeacherDrawing& d, double u, double v) {
  double scale = std::fmin(double(W) / d.width, double(H) / d.height);
  int width = int(std::lround(d.width * scale)), height = int(std::lround(d.height * scale));
  return {(W - width) / 2 + int(u * width / d.width), (H - height) / 2 + int(v * height / d.height)};
}

// Paper of grey 235 with grain of +-6, as a scanner gives it, over a cairo drawing in greys.
void ScanLike(const std::string& path, int width, int height, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 235 / 255.0, 235 / 255.0, 235 / 255.0);
  cairo_paint(cr);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  uint32_t seed = 7;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      seed = seed * 1103515245 + 12345;
      int grain = int((seed >> 16) % 13) - 6;
      unsigned char* p = data + y * cairo_image_surface_get_stride(s) + 4 * x;
      for (int c = 0; c < 3; c++) p[c] = uint8_t(std::clamp(p[c] + grain, 0, 255));
    }
  cairo_surface_mark_dirty(s);
  ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
}

void Grey(cairo_t* cr, double g) { cairo_set_source_rgb(cr, g / 255, g / 255, g / 255); }

const TeacherDrawing kTeacherDrawings[] = {
    // Sky, sun and sea, the wave and the mast running to the drawing's edges: 4:3, so beside
    // the page's margins.
    {"edge lines.svg", 400, 300, [](const std::string& path) {
       WriteText(path, R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
         <path d="M 0 150 C 100 110 300 190 400 150" fill="none" stroke="black" stroke-width="4"/>
         <path d="M 200 0 L 200 150" stroke="black" stroke-width="4"/>
         <circle cx="80" cy="60" r="30" fill="none" stroke="black" stroke-width="4"/></svg>)");
     }, 4, {{20, 20}, {300, 40}, {80, 60}, {200, 260}},
     {{{200, 260}, {2, 455}}, {{200, 260}, {657, 300}}, {{20, 20}, {2, 5}}, {{300, 40}, {657, 5}}}},
    // A 4:3 picture: a hill from edge to edge, a path down to the bottom edge, a house.
    {"hill 4x3.png", 800, 600, [](const std::string& path) {
       DrawPng(path, 800, 600, [](cairo_t* cr) {
         cairo_set_line_width(cr, 5);
         cairo_move_to(cr, 0, 400);
         cairo_curve_to(cr, 250, 340, 550, 440, 800, 380);
         cairo_move_to(cr, 600, 395);
         cairo_line_to(cr, 620, 600);
         cairo_rectangle(cr, 300, 180, 160, 130);
         cairo_stroke(cr);
       });
     }, 4, {{50, 50}, {380, 250}, {100, 550}, {750, 550}}, {{{50, 50}, {3, 100}}, {{100, 550}, {3, 450}}}},
    // An A4 portrait page at 150 dpi: a horizon from edge to edge and a balloon; --rotate turns it.
    {"a4 portrait.png", 1240, 1754, [](const std::string& path) {
       DrawPng(path, 1240, 1754, [](cairo_t* cr) {
         cairo_set_line_width(cr, 10);
         cairo_move_to(cr, 0, 1200);
         cairo_line_to(cr, 1240, 1150);
         cairo_stroke(cr);
         cairo_arc(cr, 620, 600, 250, 0, 2 * M_PI);
         cairo_stroke(cr);
       });
     }, 3, {{100, 100}, {620, 600}, {620, 1600}}, {{{100, 100}, {5, 100}}, {{620, 1600}, {654, 450}}}},
    // A faint scan: dark walls and window, the roof's right slope drawn 30 % grey.
    {"faint scan.png", 800, 600, [](const std::string& path) {
       ScanLike(path, 800, 600, [](cairo_t* cr) {
         cairo_set_line_width(cr, 4);
         Grey(cr, 50);
         cairo_rectangle(cr, 300, 300, 200, 150);
         cairo_rectangle(cr, 340, 340, 50, 50);
         cairo_move_to(cr, 300, 300);
         cairo_line_to(cr, 400, 200);
         cairo_move_to(cr, 100, 450);
         cairo_line_to(cr, 700, 450);
         cairo_line_to(cr, 700, 550);
         cairo_line_to(cr, 100, 550);
         cairo_close_path(cr);
         cairo_stroke(cr);
         Grey(cr, 0.7 * 255);
         cairo_move_to(cr, 400, 200);
         cairo_line_to(cr, 500, 300);
         cairo_stroke(cr);
       });
     }, 5, {{50, 50}, {400, 270}, {450, 420}, {365, 365}, {400, 500}}},
    // Lines of one pixel in a large picture: a sixth of a page pixel wide.
    {"thin lines.png", 4000, 2800, [](const std::string& path) {
       DrawPng(path, 4000, 2800, [](cairo_t* cr) {
         cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
         cairo_set_line_width(cr, 1);
         cairo_rectangle(cr, 800.5, 600.5, 2400, 1600);
         cairo_move_to(cr, 2000.5, 600);
         cairo_line_to(cr, 2000.5, 2200);
         cairo_move_to(cr, 800, 1400.5);
         cairo_line_to(cr, 3200, 1400.5);
         cairo_move_to(cr, 2000, 1400);
         cairo_line_to(cr, 3200, 2200);
         cairo_stroke(cr);
       });
     }, 6, {{200, 200}, {1400, 1000}, {2600, 1000}, {1400, 1800}, {2200, 2000}, {3000, 1600}}},
    // Bubbles from 5 pixels up, drawn at the page's size.
    {"small circles.svg", 660, 460, [](const std::string& path) {
       WriteText(path, R"(<svg xmlns="http://www.w3.org/2000/svg" width="660" height="460">
         <g fill="none" stroke="black" stroke-width="1.5">
         <circle cx="100" cy="100" r="5"/><circle cx="200" cy="100" r="7"/><circle cx="300" cy="100" r="10"/>
         <circle cx="400" cy="300" r="40"/><circle cx="390" cy="290" r="6"/></g></svg>)");
     }, 6, {{50, 50}, {100, 100}, {200, 100}, {300, 100}, {415, 315}, {390, 290}}},
};

TEST(PageToolImportTest, TeachersDrawingsColourAsDrawn) {
  const char* look = getenv("TINTAMO_PAGE_LOOK");  // a folder: each page as a PNG to look at
  for (const TeacherDrawing& d : kTeacherDrawings) {
    SCOPED_TRACE(d.name);
    WorkFolder folder;
    d.make(d.name);
    std::string message;
    ASSERT_EQ(Import(d.name, "page.tn7", &message, d.options), 0) << message;
    EXPECT_NE(message.find(d.says), std::string::npos) << message;
    PageCheck check = CheckPageFile("page.tn7");
    EXPECT_EQ(check.areas, d.areas) << message;
    PageFile page = LoadImported("page.tn7");
    EXPECT_TRUE(OutlinesAtLeastTwoThick(page));
    std::vector<std::pair<int, int>> points;
    for (const auto& a : d.apart) points.push_back(OnPage(d, a.first, a.second));
    for (size_t i = 0; i < points.size(); i++) {
      SCOPED_TRACE(testing::Message() << "point " << i << " at " << points[i].first << ", " << points[i].second);
      ASSERT_FALSE(Ink(page, points[i].first, points[i].second));
      std::vector<uint8_t> reached = FillFrom(page, points[i].first, points[i].second);
      for (size_t j = 0; j < points.size(); j++)
        if (j != i) { EXPECT_FALSE(reached[points[j].second * W + points[j].first]) << "reaches point " << j; }
    }
    for (const auto& t : d.together) {
      auto from = OnPage(d, t.first.first, t.first.second);
      EXPECT_TRUE(FillFrom(page, from.first, from.second)[t.second.second * W + t.second.first])
          << "(" << from.first << ", " << from.second << ") apart from " << t.second.first << ", " << t.second.second;
    }
    if (look) {
      testing::internal::CaptureStdout();
      ExportCommand("page.tn7", std::string(look) + "/" + d.name + ".png");
      testing::internal::GetCapturedStdout();
    }
  }
}

TEST(PageToolImportTest, RotateTurnsATallDrawingAQuarter) {
  WorkFolder folder;
  const TeacherDrawing& a4 = kTeacherDrawings[2];
  ASSERT_STREQ(a4.name, "a4 portrait.png");
  a4.make(a4.name);
  std::string message;
  ASSERT_EQ(Import(a4.name, "upright.tn7", &message), 0) << message;
  EXPECT_NE(message.find("upright, scaled by 0.262 to 325x460"), std::string::npos) << message;
  EXPECT_NE(message.find("--rotate turns it"), std::string::npos) << message;
  ImportOptions turned;
  turned.turn = true;
  ASSERT_EQ(Import(a4.name, "turned.tn7", &message, turned), 0) << message;
  EXPECT_NE(message.find("turned a quarter, scaled by 0.371 to 651x460 at (4, 0)"), std::string::npos) << message;
  PageFile page = LoadImported("turned.tn7");
  // The horizon, from (0, 1200) to (1240, 1150), turned clockwise: down the page, left of the middle.
  for (int y : {2, 230, 457}) {
    double u = y * 1240.0 / 460, v = 1200 - 50 * u / 1240;
    int x = OnPage(TeacherDrawing{"", 1754, 1240}, 1753 - v, 0).first;
    EXPECT_TRUE(Ink(page, x - 1, y) || Ink(page, x, y) || Ink(page, x + 1, y)) << x << ", " << y;
  }
  EXPECT_EQ(CheckPageFile("turned.tn7").areas, 3);
}

// A picture wider than cairo's surfaces can be (32,767 pixels): placed like any other.
TEST(PageToolImportTest, DrawingWiderThanACanvasIsPlaced) {
  WorkFolder folder;
  const int width = 36000, height = 1200;
  std::vector<uint8_t> grey(size_t(width) * height, 255);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      if (y < 150 || y >= height - 150 || x < 150 || x >= width - 150 || std::abs(x - width / 2) < 75)
        grey[size_t(y) * width + x] = 0;
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_GRAY;
  ASSERT_TRUE(png_image_write_to_file(&image, "wide.png", 0, grey.data(), 0, nullptr));
  std::string message;
  ASSERT_EQ(Import("wide.png", "wide.tn7", &message), 0) << message;
  EXPECT_NE(message.find("to 660x22"), std::string::npos) << message;
  EXPECT_EQ(CheckPageFile("wide.tn7").areas, 4);  // the two boxes, the paper above and below
}

// A drawing of two rings, three areas.
void WriteRings(const std::string& path) { DrawPng(path, 1000, 300, TwoRings); }

TEST(PageToolImportTest, TitleGoesBesideThePageAndAWrongOneChangesNothing) {
  WorkFolder folder;
  WriteRings("rings.png");
  std::string message;
  ImportOptions titled;
  titled.title = "F\xC3\xAAte";
  ASSERT_EQ(Import("rings.png", "page.tn7", &message, titled), 0) << message;
  EXPECT_EQ(ReadBytes("page.tn7.title"), Bytes({'F', 0xC3, 0xAA, 't', 'e', '\n'}));
  EXPECT_NE(message.find("the strip shows \"F\xC3\xAAte\""), std::string::npos) << message;
  // A title the strip cannot show: refused before anything is written.
  Bytes page = ReadBytes("page.tn7");
  for (const char* wrong : {"Fish\nChips", "twenty-five letters, long", "Fi\xE2\x82\xACsh", "\x01"}) {
    SCOPED_TRACE(wrong);
    ImportOptions bad;
    bad.title = wrong;
    EXPECT_EQ(Import("rings.png", "page.tn7", &message, bad), 1);
    EXPECT_NE(message.find("cannot be shown"), std::string::npos) << message;
    EXPECT_EQ(ReadBytes("page.tn7.title"), Bytes({'F', 0xC3, 0xAA, 't', 'e', '\n'}));
    EXPECT_EQ(ReadBytes("page.tn7"), page);
  }
  // A page put in without a title shows the page's own again.
  ASSERT_EQ(Import("rings.png", "page.tn7", &message), 0) << message;
  EXPECT_FALSE(FileExists("page.tn7.title"));
}

// Title files and --title in the letters of the program's languages: a file of Latin-1 letters
// reads as it always has; Polish, Czech and French letters read and are taken; letters of other
// alphabets, signs and text that is no UTF-8 are refused with the tool's message.
TEST(PageToolImportTest, TitlesTakeTheLettersOfTheProgramsLanguages) {
  const struct {
    const char* name;
    std::string file;
    std::u16string shown;  // empty: no title
  } cases[] = {
      {"Latin-1 letters", "\xEF\xBB\xBF  F\xC3\xAAte \xC3\x80 Stra\xC3\x9F" "e\r\n", u"F\u00EAte \u00C0 Stra\u00DFe"},
      {"Polish", "\xC5\xBB\xC3\xB3\xC5\x82w \xC5\x9Alimak \xC4\x85\xC4\x87\xC4\x99\xC5\x84\xC5\xBA\n",
       u"\u017B\u00F3\u0142w \u015Alimak \u0105\u0107\u0119\u0144\u017A"},
      {"French oe", "\xC5\x92uf de P\xC3\xA2ques", u"\u0152uf de P\u00E2ques"},
      {"Czech", "\xC4\x8C\xC3\xA1p \xC5\x99\xC3\xAD\xC4\x8Dn\xC3\xAD", u"\u010C\u00E1p \u0159\u00ED\u010Dn\u00ED"},
      {"Cyrillic", "\xD0\x9A\xD0\xBE\xD1\x82", u""},
      {"Welsh w circumflex", "\xC5\xB5yn", u""},
      {"euro sign", "Fi\xE2\x82\xACsh", u""},
      {"a Latin-1 byte, no UTF-8", "F\xEAte", u""},
      {"overlong UTF-8", "\xC1\x81", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WCHAR title[PAGE_TITLE_LENGTH + 1];
    int read = TitleFromText((const unsigned char*)c.file.data(), c.file.size(), title);
    EXPECT_EQ(read != 0, !c.shown.empty());
    if (read) {
      EXPECT_EQ(std::u16string(title, title + lstrlenW(title)), c.shown);
    }
    std::string line = c.file;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    std::string error;
    EXPECT_EQ(CheckTitle(line, error), !c.shown.empty()) << error;
    if (c.shown.empty()) {
      EXPECT_NE(error.find("cannot be shown: one line of at most 24 letters"), std::string::npos) << error;
    }
  }
  // Every letter taken is drawn: it has a width in both of the plate's faces.
  HDC hdc = CreateCompatibleDC(NULL);
  for (const char* face : {"arial", "arial bold"}) {
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    HGDIOBJ old = SelectObject(hdc, font);
    for (unsigned u = 0x20; u < 0x180; u++) {
      std::string utf8 = Utf8OfWide(std::vector<WCHAR>{WCHAR(u), 0}.data());
      WCHAR title[PAGE_TITLE_LENGTH + 1];
      if (u == ' ' || !TitleFromText((const unsigned char*)utf8.data(), utf8.size(), title)) continue;
      SIZE size;
      WCHAR letter = WCHAR(u);
      GetTextExtentPoint32W(hdc, &letter, 1, &size);
      EXPECT_GT(size.cx, 0) << face << " U+" << std::hex << u;
    }
    SelectObject(hdc, old);
    DeleteObject(font);
  }
  DeleteDC(hdc);
}

// The tool measures a title as the program draws it: the plain 8-point Arial of the plate.
TEST(PageToolImportTest, TitleWidthIsTheProgramsAndTooWideIsRefused) {
  HDC hdc = CreateCompatibleDC(NULL);
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "arial");
  HGDIOBJ old = SelectObject(hdc, font);
  for (const char16_t* text : {u"Fish", u"Toy Train Station", u"F\u00EAte de la mer", u"WWWWWWWWWWWW", u"il.1",
                               u"\u017B\u00F3\u0142w", u"\u0152uf"}) {
    const WCHAR* title = reinterpret_cast<const WCHAR*>(text);
    SIZE size;
    GetTextExtentPoint32W(hdc, title, lstrlenW(title), &size);
    EXPECT_NEAR(TitleWidthOnStrip(title), size.cx, 1) << Utf8OfWide(title);
  }
  SelectObject(hdc, old);
  DeleteObject(font);
  DeleteDC(hdc);
  std::string error;
  EXPECT_TRUE(CheckTitle("The Big Blue Whale", error)) << error;
  EXPECT_FALSE(CheckTitle("WWWWWWWWWWWWWWWWWWWW", error));
  EXPECT_NE(error.find("too wide for the strip"), std::string::npos) << error;
}

// The program's marker that it runs in a folder, held as the program holds it.
class ProgramMarker {
 public:
  ProgramMarker() { handle_ = CreateMutexA(NULL, TRUE, INSTANCE_MUTEX_NAME); }
  ~ProgramMarker() { End(); }
  void End() {
    if (handle_) CloseHandle(handle_);
    handle_ = NULL;
  }
  bool Held() const { return handle_ != NULL; }

 private:
  HANDLE handle_;
};

TEST(PageToolImportTest, NoPageGoesInWhileTheProgramRunsThere) {
  WorkFolder folder;
  mkdir("run", 0700);
  setenv("XDG_RUNTIME_DIR", folder.File("run").c_str(), 1);
  mkdir("pages", 0700);
  WriteRings("rings.png");
  WriteBytes("pages/page.tn7", BuildPage8([](int x, int /*y*/) { return uint8_t(x % 7 ? 3 : 0); }));
  Bytes before = ReadBytes("pages/page.tn7");
  std::string message;
  {
    ProgramMarker program;  // the program runs in this folder, not in pages/
    ASSERT_TRUE(program.Held());
    EXPECT_EQ(Import("rings.png", "pages/page.tn7", &message), 0) << message;
  }
  WriteBytes("pages/page.tn7", before);
  ASSERT_EQ(chdir("pages"), 0);
  ProgramMarker program;
  ImportOptions titled;
  titled.title = "Rings";
  EXPECT_EQ(Import("../rings.png", "page.tn7", &message, titled), EXIT_PROGRAM_RUNS);
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find("Tintamo is running in ."), std::string::npos) << message;
  EXPECT_EQ(ReadBytes("page.tn7"), before);
  EXPECT_FALSE(FileExists("page.tn7.title"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ExportCommand("page.tn7", "page.png"), EXIT_PROGRAM_RUNS);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(FileExists("page.png"));
  // --wait: the page goes in once the program has ended, and not before.
  titled.wait = true;
  std::thread quits([&] {
    usleep(600000);
    EXPECT_EQ(ReadBytes("page.tn7"), before);
    program.End();
  });
  EXPECT_EQ(Import("../rings.png", "page.tn7", &message, titled), 0) << message;
  quits.join();
  EXPECT_NE(message.find("waiting for Tintamo to end"), std::string::npos) << message;
  EXPECT_EQ(CheckPageFile("page.tn7").areas, 3);
  EXPECT_TRUE(FileExists("page.tn7.title"));
  EXPECT_EQ(chdir(".."), 0);
}

}  // namespace
