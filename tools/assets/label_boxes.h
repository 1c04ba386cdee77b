// Where each worded text of the artwork is set: its box, its largest size and the smallest size
// it may shrink to before it takes two lines (or, with no room for two, needs a shorter word).
#pragma once
#include <string>

#include "paint.h"

struct LabelBox {
  const char* key;  // a table key; "title" stands for every title.N
  double width, height, maxSize, minSize;
  bool bold;
};

// The box of a table key; NULL for a text that is not drawn into the artwork.
const LabelBox* LabelBoxOf(const std::string& key);
// The table's room for the box, "WxH".
std::string RoomOf(const LabelBox& box);
LabelLayout FitLabel(cairo_t* cr, const std::string& text, const LabelBox& box);
