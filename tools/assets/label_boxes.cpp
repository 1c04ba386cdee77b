/*
 * Maps a text's table key to the box it is drawn in and fits the text to that box. LabelBoxOf
 * finds the entry, whose size limits and weight then feed the general FitLabel of paint.h, while
 * RoomOf prints the box's dimensions.
 */
#include "label_boxes.h"

#include <cstdio>

namespace {
// Button faces are the bitmap less 5 pixels (DrawButton), less 12 across for the label's margin.
const LabelBox Boxes[] = {
    {"btn.quit", 79, 40, 27, 19, true},      {"btn.print", 62, 40, 25, 13, true},
    {"btn.clear", 62, 40, 25, 13, true},   {"btn.info", 79, 40, 27, 19, true},
    {"btn.ok", 79, 41, 28, 19.5, true},      {"btn.about", 191, 41, 26, 18, true},
    {"btn.printopt", 191, 41, 24, 17, true}, {"btn.done", 191, 41, 26, 18, true},
    {"popt.heading", 240, 20, 17, 12, true}, {"popt.0", 202, 24, 14, 11, true},
    {"popt.1", 202, 24, 14, 11, true},      {"popt.2", 202, 24, 14, 11, true},
    {"end.bye", 780, 130, 110, 70, true},    {"end.soon", 780, 48, 38, 26, true},
    {"end.kept", 780, 30, 22, 15, true},     {"name", 310, 20, 15, 11, true},
    {"notice", 310, 16, 11.5, 9, false},     {"title", 134, 10, 11.5, 8.5, true},
};
}  // namespace

const LabelBox* LabelBoxOf(const std::string& key) {
  // Keys such as title.12 share the one "title" entry; other keys must match exactly, and an
  // unlisted one ends in NULL.
  std::string name = key.compare(0, 6, "title.") == 0 ? "title" : key;
  for (const LabelBox& box : Boxes)
    if (name == box.key) return &box;
  return nullptr;
}

std::string RoomOf(const LabelBox& box) {
  char room[32];
  // %g drops needless zeros, so 79 by 40 reads 79x40.
  snprintf(room, sizeof room, "%gx%g", box.width, box.height);
  return room;
}

LabelLayout FitLabel(cairo_t* cr, const std::string& text, const LabelBox& box) {
  return FitLabel(cr, text, box.width, box.height, box.maxSize, box.minSize, box.bold);
}
