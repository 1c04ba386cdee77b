// tintamo-page check and export: which files are pages the program shows, how many areas they
// hold, and a coloured page written out as a PNG in the page's own colours.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "assets_test_dirs.h"
#include "page_builder.h"
#include "page_tool.h"
#include "pages/ColorTable.h"
#include "work_folder.h"

namespace {

// Three rectangles of colours 5, 6 and blank on outline, and the rest of the page blank
// around them: four areas.
uint8_t ThreeBoxes(int x, int y) {
  // The boxes are tested before the ring, so what the ring adds is just a border 5 pixels wide: x
  // = 95 to 99 is outline and x = 100 to 199 is the first box. The limits are half open, and
  // between x = 205 and 294 the surrounding blank passes between the rings.
  if (y >= 100 && y < 200) {
    if (x >= 100 && x < 200) return 5;
    if (x >= 300 && x < 400) return 6;
    if (x >= 500 && x < 600) return COLOR_BLANK;
  }
  bool ring = y >= 95 && y < 205 && ((x >= 95 && x < 205) || (x >= 295 && x < 405) || (x >= 495 && x < 605));
  return ring ? 0 : COLOR_BLANK;
}

TEST(PageToolCheckTest, ValidPagesAndTheirAreas) {
  WorkFolder folder;
  WriteBytes("eight.tn7", BuildPage8(ThreeBoxes, 0));
  // Colours 5 and 6 are not 0, so they become blank here. The outline is the same as in the 8-bit
  // page, and so is the number of areas.
  WriteBytes("one.tn7", BuildPage1([](int x, int y) { return ThreeBoxes(x, y) != 0; }));
  PageCheck eight = CheckPageFile("eight.tn7"), one = CheckPageFile("one.tn7");
  ASSERT_TRUE(eight.valid) << eight.problem;
  ASSERT_TRUE(one.valid) << one.problem;
  EXPECT_EQ(eight.bitCount, 8);
  EXPECT_EQ(eight.blankFlag, 0);
  EXPECT_EQ(eight.areas, 4);
  EXPECT_EQ(one.bitCount, 1);
  EXPECT_EQ(one.blankFlag, 1);
  EXPECT_EQ(one.areas, 4);
  testing::internal::CaptureStdout();
  EXPECT_EQ(CheckCommand("eight.tn7"), 0);
  std::string said = testing::internal::GetCapturedStdout();
  // Only the first line is compared, so further lines of the report do not matter to this test.
  EXPECT_EQ(said.substr(0, said.find('\n') + 1), "eight.tn7: a valid 8-bit page, coloured, 4 areas\n");
}

// The files the program's reader refuses are not valid pages either.
TEST(PageToolCheckTest, FilesThatAreNoPages) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    const char* problem;
  };
  // An empty file has no magic and is called no page, while 54 bytes, just the two headers (14 +
  // 40), count as a page cut short. Pixels at offset 2000 would end at 305600, beyond the file's
  // 304678 bytes.
  const Case cases[] = {
      {"a bitmap file", [](Bytes& b) { b[0] = 'B', b[1] = 'M'; }, "not a Tintamo page"},
      {"too wide", [](Bytes& b) { Put32(b, kWidth, 661); }, "not a 660x460 page"},
      {"upside down", [](Bytes& b) { Put32(b, kHeight, uint32_t(-460)); }, "not a 660x460 page"},
      {"another header size", [](Bytes& b) { Put32(b, kInfoSize, 108); }, "not a 660x460 page"},
      {"4 bits", [](Bytes& b) { Put16(b, kBitCount, 4); }, "neither a 1-bit nor an 8-bit page"},
      {"more pixel bytes", [](Bytes& b) { Put32(b, kSizeImage, kPagePixels + 1); }, "does not match"},
      {"cut short", [](Bytes& b) { b.resize(b.size() - 1); }, "shorter than its headers say"},
      {"pixels far behind", [](Bytes& b) { Put32(b, kOffBits, 2000); }, "shorter than its headers say"},
      {"headers only", [](Bytes& b) { b.resize(54); }, "shorter than its headers say"},
      {"nothing", [](Bytes& b) { b.clear(); }, "not a Tintamo page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkFolder folder;
    Bytes page = BuildPage8(ThreeBoxes);
    c.change(page);
    WriteBytes("bad.tn7", page);
    PageCheck check = CheckPageFile("bad.tn7");
    EXPECT_FALSE(check.valid);
    EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
    // Captured only to keep the report out of the test's own output; what counts is the exit code
    // 1.
    testing::internal::CaptureStdout();
    EXPECT_EQ(CheckCommand("bad.tn7"), 1);
    testing::internal::GetCapturedStdout();
  }
  // A file that cannot be opened also comes back as a result that is not valid.
  EXPECT_FALSE(CheckPageFile("/nonexistent/page.tn7").valid);
}

// Reads a PNG as packed RGB, three bytes a pixel, top row first. On failure the vector is empty;
// if the file could not even be opened, width and height keep their old values, so callers that
// reuse the variables have to check for an empty result.
std::vector<uint8_t> ReadPngRgb(const std::string& path, int& width, int& height) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
  // Has to be set between the two read calls: the first fills in the size and the file's own
  // format, and both PNG_IMAGE_SIZE and the second call go by the format set here.
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
  width = int(image.width);
  height = int(image.height);
  return rgb;
}

TEST(PageToolCheckTest, ExportShowsThePageInItsOwnPalette) {
  WorkFolder folder;
  WriteBytes("eight.tn7", BuildPage8(ThreeBoxes, 0));
  WriteBytes("one.tn7", BuildPage1([](int x, int y) { return ThreeBoxes(x, y) != 0; }));
  testing::internal::CaptureStdout();
  int exportedEight = ExportCommand("eight.tn7", "eight.png"), exportedOne = ExportCommand("one.tn7", "one.png");
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(exportedEight, 0);
  ASSERT_EQ(exportedOne, 0);
  int w = 0, h = 0;
  std::vector<uint8_t> eight = ReadPngRgb("eight.png", w, h);
  ASSERT_EQ(w, 660);
  ASSERT_EQ(h, 460);
  // BuildPage8's palette entry i is red i, green 255 - i, blue i / 2.
  auto colour = [&](const std::vector<uint8_t>& rgb, int x, int y) {
    const uint8_t* p = &rgb[(size_t(y) * 660 + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // Index 5 gives red 5, green 255 - 5 = 250 and blue 5 / 2 = 2, rounded down.
  EXPECT_EQ(colour(eight, 150, 150), (std::vector<int>{5, 250, 2}));
  EXPECT_EQ(colour(eight, 350, 150), (std::vector<int>{6, 249, 3}));
  // The outline, index 0, takes its colour from the palette too and is not forced to black.
  EXPECT_EQ(colour(eight, 96, 150), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(colour(eight, 0, 459), (std::vector<int>{255, 255, 255}));  // blank is white, whatever the palette
  std::vector<uint8_t> one = ReadPngRgb("one.png", w, h);
  // w and h would still hold 660 and 460 from the first image, so the vector itself is checked
  // before it is indexed.
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(colour(one, 96, 150), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(colour(one, 150, 150), (std::vector<int>{255, 255, 255}));

  testing::internal::CaptureStderr();
  // A hundred bytes of x carry no page magic, so the export has to fail before it creates bad.png.
  // The second call has a good page but a folder that does not exist.
  WriteBytes("bad.tn7", Bytes(100, 'x'));
  EXPECT_EQ(ExportCommand("bad.tn7", "bad.png"), 1);
  EXPECT_EQ(ExportCommand("eight.tn7", "/nonexistent/out.png"), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(FileExists("bad.png"));
}

TEST(PageToolCheckTest, ExportScalesKeepBlankWhiteAndWritePngOnly) {
  WorkFolder folder;
  WriteBytes("eight.tn7", BuildPage8(ThreeBoxes, 0));
  for (int scale : {1, 2, 4}) {
    SCOPED_TRACE(scale);
    testing::internal::CaptureStdout();
    ASSERT_EQ(ExportCommand("eight.tn7", "out.png", ExportOptions{scale}), 0);
    testing::internal::GetCapturedStdout();
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = ReadPngRgb("out.png", w, h);
    ASSERT_EQ(w, 660 * scale);
    ASSERT_EQ(h, 460 * scale);
    // Returns the colour of the scaled block, or a single -1 if its pixels differ, which equals
    // none of the three-part colours expected below. At scale 2 page pixel (150, 150) covers x and
    // y from 300 to 301 in the picture.
    auto at = [&](int x, int y) {  // a page pixel's block: all of it one colour
      std::vector<int> first;
      for (int dy = 0; dy < scale; dy++)
        for (int dx = 0; dx < scale; dx++) {
          const uint8_t* p = &rgb[(size_t(y * scale + dy) * w + x * scale + dx) * 3];
          std::vector<int> c = {p[0], p[1], p[2]};
          if (first.empty()) first = c;
          if (c != first) return std::vector<int>{-1};
        }
      return first;
    };
    EXPECT_EQ(at(150, 150), (std::vector<int>{5, 250, 2}));
    // This pixel touches the box of colour 5 at x = 100, so scaling that blends neighbours would
    // show up here.
    EXPECT_EQ(at(99, 150), (std::vector<int>{0, 255, 0}));   // the outline, in the page's palette
    EXPECT_EQ(at(550, 150), (std::vector<int>{255, 255, 255}));  // a blank box
    EXPECT_EQ(at(659, 459), (std::vector<int>{255, 255, 255}));  // the blank around
  }
  struct Refusal {
    const char* name;
    int scale;
    const char* says;
  };
  // The name has to end in .png: a .PNG in the middle or a bare png without the dot is not enough.
  // The last entry has a good name and fails on its scale alone.
  for (const Refusal& r : {Refusal{"out.jpg", 1, "PNG only"}, Refusal{"out.PNG.bmp", 1, "PNG only"},
                           Refusal{"png", 1, "PNG only"}, Refusal{"big.png", 3, "1, 2 or 4"}}) {
    SCOPED_TRACE(r.name);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ExportCommand("eight.tn7", r.name, ExportOptions{r.scale}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(r.says), std::string::npos);
    EXPECT_FALSE(FileExists(r.name));
  }
  testing::internal::CaptureStdout();
  // The extension is accepted in capitals as well.
  EXPECT_EQ(ExportCommand("eight.tn7", "Shout.PNG"), 0);
  testing::internal::GetCapturedStdout();
}

// A 4-pixel outline where outline(x, y) says, the rest blank.
PageCheck CheckOutline(const std::function<bool(int, int)>& outline) {
  WorkFolder folder;
  // BuildPage1 takes a function that is true for blank, hence the negation.
  WriteBytes("page.tn7", BuildPage1([&](int x, int y) { return !outline(x, y); }));
  return CheckPageFile("page.tn7");
}

// True if some warning contains the text and lies inside the box; all four limits are inclusive.
bool Said(const PageCheck& check, const std::string& what, int x0, int x1, int y0, int y1) {
  for (const LeakWarning& w : check.leaks)
    if (w.what.find(what) != std::string::npos && w.x >= x0 && w.x <= x1 && w.y >= y0 && w.y <= y1) return true;
  return false;
}

TEST(PageToolCheckTest, LeakReportFindsTheLeaksAndWhereTheyAre) {
  // Sea and sky: a horizon that stops 12 pixels short of the left edge, and a sun.
  auto sun = [](int x, int y) {
    // Squared distances save the square root: the ring has radii 36 to 40 around (150, 90), so it
    // ends near y = 130, well above the horizon at 200.
    int d = (x - 150) * (x - 150) + (y - 90) * (y - 90);
    return d >= 36 * 36 && d < 40 * 40;
  };
  PageCheck shortHorizon = CheckOutline([&](int x, int y) { return (x >= 12 && y >= 200 && y < 204) || sun(x, y); });
  // Sky and sea join through the open columns 0 to 11 and count as one area; the inside of the sun
  // is the other.
  EXPECT_EQ(shortHorizon.areas, 2);
  EXPECT_TRUE(Said(shortHorizon, "round the end of a line across the page", 0, 11, 198, 205));
  // The limits take in the whole page, so only the presence of this warning is tested and not its
  // place.
  EXPECT_TRUE(Said(shortHorizon, "far larger than the rest", 0, 659, 0, 459));
  // The whole horizon: sky, sea and sun, nothing to warn about.
  PageCheck horizon = CheckOutline([&](int x, int y) { return (y >= 200 && y < 204) || sun(x, y); });
  EXPECT_EQ(horizon.areas, 3);
  // googletest evaluates the streamed message only on failure, so leaks[0] is not touched when the
  // list is empty.
  EXPECT_TRUE(horizon.leaks.empty()) << horizon.leaks[0].what;
  // A wall down the middle of the page with a gap: one or two pixels is a leak, three is a way through.
  for (int gap : {1, 2, 3}) {
    SCOPED_TRACE(gap);
    // The wall fills columns 328 to 331 and is left open on rows 200 to 200 + gap - 1; a gap of 2
    // opens rows 200 and 201.
    PageCheck wall = CheckOutline([&](int x, int y) { return x >= 328 && x < 332 && !(y >= 200 && y < 200 + gap); });
    EXPECT_EQ(wall.areas, 1);
    // The two halves are one area at each width, so the count cannot tell a leak from a way
    // through. At gap 3 the warning has to be absent.
    EXPECT_EQ(Said(wall, "gap of one or two pixels", 326, 333, 198, 203), gap <= 2);
  }
}

TEST(PageToolCheckTest, TheSixPagesShowNoSignOfALeak) {
  for (const char* name : {"compgam", "dollhous", "farmset", "stuffed", "tricycle", "buy_me7"}) {
    PageCheck check = CheckPageFile(PlayDir() + "/" + name + ".tn7");
    ASSERT_TRUE(check.valid) << name;
    // Does not stop the test, so one run lists every warning on all the pages.
    for (const LeakWarning& w : check.leaks) ADD_FAILURE() << name << ": " << w.what << " at " << w.x << ", " << w.y;
  }
}

TEST(PageToolCheckTest, PreviewColoursEachAreaItsOwnColour) {
  WorkFolder folder;
  WriteBytes("page.tn7", BuildPage8(ThreeBoxes, 0));
  testing::internal::CaptureStdout();
  EXPECT_EQ(CheckCommand("page.tn7", "areas.png"), 0);
  testing::internal::GetCapturedStdout();
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = ReadPngRgb("areas.png", w, h);
  ASSERT_EQ(w, 660);
  ASSERT_EQ(h, 460);
  auto at = [&](int x, int y) { return std::vector<int>{rgb[(y * 660 + x) * 3], rgb[(y * 660 + x) * 3 + 1], rgb[(y * 660 + x) * 3 + 2]}; };
  const std::vector<int> black = {0, 0, 0};
  EXPECT_EQ(at(97, 150), black);
  // inside each box one colour throughout, the four areas all different and none black
  std::vector<std::vector<int>> seen;
  // One point in each area: the surrounding blank, then the three boxes. The third box and the
  // surroundings are both blank in the page, so different colours here show that the preview goes
  // by area and not by pixel value.
  for (auto p : {std::make_pair(10, 10), std::make_pair(150, 150), std::make_pair(350, 150), std::make_pair(550, 150)}) {
    EXPECT_NE(at(p.first, p.second), black);
    for (const auto& other : seen) EXPECT_NE(at(p.first, p.second), other);
    seen.push_back(at(p.first, p.second));
  }
  EXPECT_EQ(at(101, 101), at(198, 198));
  // Opposite corners of the page belong to the same surrounding area, which runs round all three
  // rings.
  EXPECT_EQ(at(10, 10), at(650, 450));
}

}  // namespace
