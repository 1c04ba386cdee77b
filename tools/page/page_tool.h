// tintamo-page: a parent's or teacher's own drawings as Tintamo pages, and pages back out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A page-sized grey picture, 660x460, top row first: 0 black .. 255 white.
struct GreyPage {
  std::vector<uint8_t> grey;
};

// Reads a PNG, SVG or BMP drawing (chosen by its content, not its name), scaled to fit
// 660x460 with its proportions kept, centred on white. false with a message in error when
// the file cannot be read.
bool ReadDrawing(const std::string& path, GreyPage& page, std::string& error);

// What the readers share with the browser program's, which decodes the drawing itself.
enum DrawingKind { DRAWING_UNKNOWN, DRAWING_PNG, DRAWING_BMP, DRAWING_SVG };
const size_t DRAWING_HEAD_BYTES = 4096;  // an SVG says "<svg" within them
// The kind of the drawing named name by its first bytes; DRAWING_UNKNOWN with why in error.
DrawingKind KindOfDrawing(const uint8_t* bytes, size_t size, const std::string& name, std::string& error);
// The place of a w x h drawing scaled to fit the page, centred: its top left (x, y) and scale.
void FitDrawing(double w, double h, double& x, double& y, double& scale);
// The grey of a colour on the page's scale, 0 black .. 255 white.
uint8_t GreyLevel(unsigned r, unsigned g, unsigned b);
// A fresh page from the grey picture of the drawing named drawing, written to pageFile under a
// temporary name and renamed (areas gets its count); false with why in error when it looks like
// a photo, holds no closed shapes or cannot be written, the old pageFile then left as it was.
bool ImportGrey(const GreyPage& page, const std::string& drawing, const std::string& pageFile, int& areas,
                std::string& error);

// Whether a page-sized grey picture looks like a photograph rather than a line drawing:
// much of it in middle greys.
bool LooksLikePhoto(const GreyPage& page);

// The ink mask of a picture (1 ink, 0 paper), cleaned into a page: specks removed, gaps in
// the outlines closed so that every area is shut under 4-neighbour filling, outlines at least
// 2 pixels thick, areas too small to hit filled in. areas gets how many areas remain.
std::vector<uint8_t> CleanInk(const GreyPage& page, int& areas);

// The facts `check` reports about a page file; valid false with the reason in problem.
struct PageCheck {
  bool valid = false;
  std::string problem;
  int bitCount = 0;
  int blankFlag = 0;
  int areas = 0;  // 4-neighbour areas of non-outline pixels
};
PageCheck CheckPageFile(const std::string& path);

// The three commands; each prints what it did or why it could not and returns the exit code.
int ImportCommand(const std::string& drawing, const std::string& pageFile);
int ExportCommand(const std::string& pageFile, const std::string& pngFile);
int CheckCommand(const std::string& pageFile);
