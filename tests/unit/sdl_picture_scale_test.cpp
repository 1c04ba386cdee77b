// The SDL driver's scaling of the 800x600 picture into the window: where it lies, which picture
// pixel each window pixel shows, and that drawing a changed area gives exactly the window pixels a
// redraw of the whole window gives.
#include "drv/sdl/picture_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const int kW = 800, kH = 600;
const uint32_t kBar = 0xdeadbeef;

// Each pixel names its place, plus a mark that tells two pictures apart.
std::vector<uint32_t> Picture(uint32_t mark) {
  std::vector<uint32_t> picture(kW * kH);
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) picture[y * kW + x] = mark | (uint32_t)x | (uint32_t)y << 10;
  return picture;
}

std::vector<uint32_t> WholeWindow(const PictureFit& fit, const std::vector<uint32_t>& picture) {
  std::vector<uint32_t> window((size_t)fit.window_w * fit.window_h, kBar);
  scale_area(fit, picture.data(), kW, ScaleRect{0, 0, kW, kH}, window.data(), fit.window_w);
  return window;
}

struct Placement {
  int window_w, window_h;
  ScaleRect placed;
  int first_columns[8];  // the picture columns the picture's first window columns show
};

// As SDL's renderer placed and scaled the picture with a logical size of 800x600 (measured).
TEST(SdlPictureScaleTest, PlacesThePictureAsLargeAsFitsCentredAndWholeFromTwice) {
  const Placement placements[] = {
      {800, 600, {0, 0, 800, 600}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {1024, 768, {0, 0, 1024, 768}, {0, 1, 1, 2, 3, 4, 5, 5}},
      {1920, 1080, {240, 0, 1440, 1080}, {0, 0, 1, 1, 2, 3, 3, 4}},
      {1366, 768, {171, 0, 1024, 768}, {0, 1, 1, 2, 3, 4, 5, 5}},
      {1280, 1024, {0, 32, 1280, 960}, {0, 0, 1, 2, 2, 3, 4, 4}},
      {1000, 700, {33, 0, 933, 700}, {0, 1, 2, 3, 3, 4, 5, 6}},
      {801, 601, {0, 0, 801, 600}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {1599, 1199, {0, 0, 1598, 1199}, {0, 0, 1, 1, 2, 2, 3, 3}},  // just short of twice
      {1920, 1440, {160, 120, 1600, 1200}, {0, 0, 1, 1, 2, 2, 3, 3}},  // 2.4 shown as 2
      {3840, 2160, {720, 180, 2400, 1800}, {0, 0, 0, 1, 1, 1, 2, 2}},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(testing::Message() << p.window_w << "x" << p.window_h);
    PictureFit fit = fit_picture(kW, kH, p.window_w, p.window_h);
    EXPECT_EQ(fit.placed.x, p.placed.x);
    EXPECT_EQ(fit.placed.y, p.placed.y);
    EXPECT_EQ(fit.placed.w, p.placed.w);
    EXPECT_EQ(fit.placed.h, p.placed.h);
    for (int i = 0; i < 8; i++) EXPECT_EQ(picture_x(fit, fit.placed.x + i), p.first_columns[i]) << "column " << i;
    EXPECT_EQ(picture_x(fit, fit.placed.x + fit.placed.w - 1), kW - 1);
    EXPECT_EQ(picture_y(fit, fit.placed.y + fit.placed.h - 1), kH - 1);
  }
}

// The e2e tests look at (and click) the window pixel under the middle of a picture pixel.
TEST(SdlPictureScaleTest, TheMiddleOfEachPicturePixelShowsIt) {
  for (int window_w : {800, 1024, 1080, 1440, 1600, 1920, 2400}) {
    PictureFit fit = fit_picture(kW, kH, window_w, window_w * 3 / 4);
    double scale = (double)fit.placed.w / kW;
    for (int x = 0; x < kW; x++) {
      int middle = fit.placed.x + (int)((x + 0.5) * scale);
      ASSERT_EQ(picture_x(fit, middle), x) << window_w << " wide, picture column " << x;
    }
  }
}

TEST(SdlPictureScaleTest, PlacesOnTheBarsGiveTheNearestEdgePixel) {
  PictureFit wide = fit_picture(kW, kH, 1920, 1080);  // bars left and right
  EXPECT_EQ(picture_x(wide, 0), 0);
  EXPECT_EQ(picture_x(wide, 239), 0);
  EXPECT_EQ(picture_x(wide, 1680), kW - 1);
  EXPECT_EQ(picture_x(wide, 5000), kW - 1);
  EXPECT_EQ(picture_y(wide, -3), 0);
  PictureFit tall = fit_picture(kW, kH, 1280, 1024);  // bars above and below
  EXPECT_EQ(picture_y(tall, 0), 0);
  EXPECT_EQ(picture_y(tall, 31), 0);
  EXPECT_EQ(picture_y(tall, 992), kH - 1);
  EXPECT_EQ(picture_y(tall, 1023), kH - 1);
}

TEST(SdlPictureScaleTest, AChangedAreaDrawsWhatAWholeRedrawDraws) {
  const int windows[][2] = {
      {800, 600},    // 1x
      {1080, 810},   // 1.35x
      {1440, 1080},  // 1.8x
      {1920, 1080},  // 1.8x with bars
      {1600, 1200},  // 2x
      {1920, 1440},  // 2.4x shown as 2x, with bars
  };
  const ScaleRect areas[] = {
      {70, 70, 660, 460},  // the page
      {0, 0, 1, 1},        // one pixel in the corner
      {799, 599, 1, 1},
      {13, 7, 1, 593},     // a column to the bottom edge
      {101, 333, 17, 1},   // a row
      {0, 0, kW, kH},
      {-20, 590, 100, 40},  // reaching out of the picture: clipped
  };
  std::vector<uint32_t> before = Picture(0), after = Picture(1u << 31);
  for (const auto& size : windows) {
    PictureFit fit = fit_picture(kW, kH, size[0], size[1]);
    std::vector<uint32_t> shown_before = WholeWindow(fit, before);
    for (const ScaleRect& area : areas) {
      SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << ", area " << area.x << "," << area.y << " "
                                      << area.w << "x" << area.h);
      std::vector<uint32_t> changed = before;
      for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, kH); y++)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, kW); x++) changed[y * kW + x] = after[y * kW + x];
      std::vector<uint32_t> window = shown_before;
      scale_area(fit, changed.data(), kW, area, window.data(), fit.window_w);
      std::vector<uint32_t> redrawn = WholeWindow(fit, changed);
      size_t differing = 0, first = 0;
      for (size_t i = 0; i < window.size(); i++)
        if (window[i] != redrawn[i] && differing++ == 0) first = i;
      EXPECT_EQ(differing, 0u) << "first at " << first % fit.window_w << "," << first / fit.window_w;
    }
  }
}

TEST(SdlPictureScaleTest, AWholeRedrawLeavesTheBarsAndFillsThePicture) {
  PictureFit fit = fit_picture(kW, kH, 1920, 1080);
  std::vector<uint32_t> window = WholeWindow(fit, Picture(0));
  for (int y : {0, 539, 1079}) {
    EXPECT_EQ(window[y * 1920 + 239], kBar);
    EXPECT_NE(window[y * 1920 + 240], kBar);
    EXPECT_NE(window[y * 1920 + 1679], kBar);
    EXPECT_EQ(window[y * 1920 + 1680], kBar);
  }
}

TEST(SdlPictureScaleTest, AnAreaOutsideThePictureOrAnEmptyWindowDrawsNothing) {
  PictureFit fit = fit_picture(kW, kH, 1024, 768);
  const ScaleRect outside[] = {{800, 0, 10, 10}, {-10, 0, 10, 600}, {0, 0, 0, 600}};
  for (const ScaleRect& area : outside) EXPECT_EQ(window_area(fit, area).w * window_area(fit, area).h, 0);
  PictureFit none = fit_picture(kW, kH, 0, 0);
  EXPECT_EQ(none.placed.w, 0);
  EXPECT_EQ(picture_x(none, 10), 0);
  std::vector<uint32_t> picture = Picture(0);
  scale_area(none, picture.data(), kW, ScaleRect{0, 0, kW, kH}, nullptr, 0);
}

}  // namespace
