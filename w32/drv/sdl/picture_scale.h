// The picture in a window of any size: as large as fits, a whole factor once the window holds it
// twice, centred, nearest neighbour. Each window pixel shows the picture pixel under its centre
// (16.16 fixed point). Plain pixel buffers, no display: a changed area of the picture is drawn
// into exactly the window pixels that show it, as a redraw of the whole window would draw them.
#pragma once

#include <stdint.h>

#include <vector>

struct ScaleRect {
  int x, y, w, h;
};

struct PictureFit {
  int picture_w, picture_h;
  int window_w, window_h;
  ScaleRect placed;           // the picture's rectangle in the window; the rest is black bars
  std::vector<int> source_x;  // per column of placed: the picture column it shows
  std::vector<int> source_y;  // per row of placed: the picture row it shows
  std::vector<int> first_x;   // per picture column 0..picture_w: the first column of placed
  std::vector<int> first_y;   // showing it or a later one (picture_w: placed.w)
};

PictureFit fit_picture(int picture_w, int picture_h, int window_w, int window_h);

// The window rectangle showing area (clipped to the picture); empty when nothing of it shows.
ScaleRect window_area(const PictureFit& fit, ScaleRect area);

// Draws area of the picture into the window's pixels (window points at its top-left pixel;
// strides in pixels). Writes only window_area(fit, area); the bars are the caller's.
void scale_area(const PictureFit& fit, const uint32_t* picture, int picture_stride, ScaleRect area, uint32_t* window,
                int window_stride);

// The picture pixel shown at a window pixel; a place on the bars gives the nearest edge pixel.
int picture_x(const PictureFit& fit, int window_x);
int picture_y(const PictureFit& fit, int window_y);
