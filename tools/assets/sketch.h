// A small text format for line drawings, one shape per line (coordinates in pixels):
//   # comment
//   width W                      stroke width of the shapes that follow
//   stroke RRGGBB | none         outline colour (default 000000)
//   fill RRGGBB | none           fill colour (default none)
//   origin X Y                   offset added to the coordinates that follow
//   scale S                      factor applied (before the offset) to what follows
//   circle CX CY R
//   ellipse CX CY RX RY [DEG]
//   rect X Y W H [R]             R rounds the corners
//   line X1 Y1 X2 Y2 ...         open polyline
//   poly X1 Y1 X2 Y2 ...         closed polygon
//   curve X0 Y0 (C1X C1Y C2X C2Y X Y)...   open chain of cubic curves
//   shape X0 Y0 (C1X C1Y C2X C2Y X Y)...   closed chain of cubic curves
//   arc CX CY R DEG0 DEG1        open arc, clockwise on screen from DEG0 to DEG1
//   text X Y SIZE WORDS...       bold lettering centred at (X, Y)
#pragma once
#include <cairo.h>

#include <string>

// Draws the sketch file onto cr. With monochrome every stroke and fill is black, except a
// white fill, which paints paper over what was drawn before (a shape in front hides one behind).
bool DrawSketch(cairo_t* cr, const std::string& path, bool monochrome, std::string& error);
// A coloured decoration; a sketch that cannot be drawn is reported on stderr.
bool DrawSketchOrReport(cairo_t* cr, const std::string& path);
