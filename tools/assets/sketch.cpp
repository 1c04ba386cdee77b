/*
 * Reads a sketch line by line and draws each shape onto a cairo context as soon as its line is
 * parsed, so later shapes cover earlier ones. Width, colour, origin and scale lines change a Style
 * that lasts until the end of the file; shape lines build a cairo path from their scaled values
 * and hand it to Paint, which fills and strokes it with that Style and then clears it. The first
 * bad line stops the run with its path and line number, leaving the shapes before it on the
 * context.
 */
#include "sketch.h"

#include <stdio.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "paint.h"

namespace {

struct Style {
  double width = 4;
  bool stroke = true, fill = false;
  uint32_t strokeColour = 0, fillColour = 0;
  double ox = 0, oy = 0, scale = 1;
};

// "none" switches the paint off but leaves the colour as it was. Otherwise the word must be six
// characters that strtoul consumes to the end, so "F80" is refused.
bool ParseColour(const std::string& word, bool& on, uint32_t& colour) {
  if (word == "none") {
    on = false;
    return true;
  }
  char* end = nullptr;
  colour = uint32_t(strtoul(word.c_str(), &end, 16));
  on = true;
  return word.size() == 6 && *end == 0;
}

void Paint(cairo_t* cr, const Style& s, bool monochrome, bool closed) {
  cairo_set_line_width(cr, s.width * s.scale);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Open paths are never filled, even with a fill colour set. The fill comes before the stroke so
  // that it does not cover the inner half of the outline, and keeps the path when a stroke is
  // still to follow.
  if (s.fill && closed) {
    SetHex(cr, monochrome && s.fillColour != 0xFFFFFF ? 0 : s.fillColour);
    if (s.stroke) cairo_fill_preserve(cr); else cairo_fill(cr);
  }
  if (s.stroke) {
    SetHex(cr, monochrome ? 0 : s.strokeColour);
    cairo_stroke(cr);
  }
  // With both stroke and fill off nothing has consumed the path, and it would otherwise run on
  // into the next shape.
  cairo_new_path(cr);
}

}  // namespace

bool DrawSketch(cairo_t* cr, const std::string& path, bool monochrome, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  Style s;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    lineNo++;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string op;
    if (!(words >> op)) continue;
    auto fail = [&](const char* why) {
      error = path + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (op == "stroke" || op == "fill") {
      std::string word;
      words >> word;
      bool ok = op == "stroke" ? ParseColour(word, s.stroke, s.strokeColour) : ParseColour(word, s.fill, s.fillColour);
      if (!ok) return fail("bad colour");
      continue;
    }
    if (op == "text") {
      double x, y, size;
      std::string rest;
      // The words run to the end of the line with their inner spaces kept. Lettering takes the
      // fill colour, even after "fill none".
      if (!(words >> x >> y >> size) || !std::getline(words >> std::ws, rest)) return fail("bad text");
      DrawText(cr, rest, s.ox + x * s.scale, s.oy + y * s.scale, size * s.scale, true,
               monochrome ? 0 : s.fillColour);
      continue;
    }
    std::vector<double> v;
    double d;
    while (words >> d) v.push_back(d);
    // A word that is no number stops the loop before the end of the line, so eof is not set.
    if (!words.eof()) return fail("bad number");
    // The origin itself is not scaled: with origin 100 50 and scale 2, the point 10 5 lands at
    // 120, 60.
    auto X = [&](size_t i) { return s.ox + v[i] * s.scale; };
    auto Y = [&](size_t i) { return s.oy + v[i] * s.scale; };
    if (op == "width" && v.size() == 1) {
      s.width = v[0];
    } else if (op == "origin" && v.size() == 2) {
      s.ox = v[0];
      s.oy = v[1];
    } else if (op == "scale" && v.size() == 1) {
      s.scale = v[0];
    } else if (op == "circle" && v.size() == 3) {
      cairo_arc(cr, X(0), Y(1), v[2] * s.scale, 0, 2 * M_PI);
      Paint(cr, s, monochrome, true);
    } else if (op == "ellipse" && (v.size() == 4 || v.size() == 5)) {
      cairo_save(cr);
      cairo_translate(cr, X(0), Y(1));
      if (v.size() == 5) cairo_rotate(cr, v[4] * M_PI / 180);
      cairo_scale(cr, v[2] * s.scale, v[3] * s.scale);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      // The path keeps the shape it got under the stretched matrix; restoring before Paint keeps
      // the pen round and its width even.
      cairo_restore(cr);
      Paint(cr, s, monochrome, true);
    } else if (op == "rect" && (v.size() == 4 || v.size() == 5)) {
      double r = v.size() == 5 ? v[4] * s.scale : 0;
      if (r > 0)
        RoundedRect(cr, X(0), Y(1), v[2] * s.scale, v[3] * s.scale, r);
      else
        cairo_rectangle(cr, X(0), Y(1), v[2] * s.scale, v[3] * s.scale);
      Paint(cr, s, monochrome, true);
    } else if ((op == "line" || op == "poly") && v.size() >= 4 && v.size() % 2 == 0) {
      cairo_move_to(cr, X(0), Y(1));
      for (size_t i = 2; i < v.size(); i += 2) cairo_line_to(cr, X(i), Y(i + 1));
      if (op == "poly") cairo_close_path(cr);
      Paint(cr, s, monochrome, op == "poly");
    } else if ((op == "curve" || op == "shape") && v.size() >= 8 && (v.size() - 2) % 6 == 0) {
      cairo_move_to(cr, X(0), Y(1));
      for (size_t i = 2; i < v.size(); i += 6)
        cairo_curve_to(cr, X(i), Y(i + 1), X(i + 2), Y(i + 3), X(i + 4), Y(i + 5));
      if (op == "shape") cairo_close_path(cr);
      Paint(cr, s, monochrome, op == "shape");
    } else if (op == "arc" && v.size() == 5) {
      cairo_arc(cr, X(0), Y(1), v[2] * s.scale, v[3] * M_PI / 180, v[4] * M_PI / 180);
      Paint(cr, s, monochrome, false);
    } else {
      return fail("unknown shape or wrong number of values");
    }
  }
  return true;
}

bool DrawSketchOrReport(cairo_t* cr, const std::string& path) {
  std::string error;
  if (DrawSketch(cr, path, false, error)) return true;
  fprintf(stderr, "%s\n", error.c_str());
  return false;
}
