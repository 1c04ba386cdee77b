// tintamo-page: a parent's or teacher's own drawings as Tintamo pages, and pages back out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pages/TitleText.h"

// A grey picture, top row first: 0 black .. 255 white.
struct GreyPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> grey;
};

// Where a drawing lies on the page: turned a quarter clockwise or not, scaled by scale and
// centred in the rectangle (x, y, width, height).
struct Placement {
  bool turned = false;
  double scale = 1;
  int x = 0, y = 0, width = 0, height = 0;
};

// A page-sized grey picture, 660x460, top row first, and the drawing's place on it.
struct GreyPage {
  std::vector<uint8_t> grey;
  Placement placed;
};

// The drawing laid on the page: turned when asked, scaled to fit with its proportions kept and
// centred, white around it. Every page pixel takes the darkest drawing pixel it covers, so that
// a line thinner than a page pixel stays as dark as drawn.
GreyPage PlaceDrawing(const GreyPicture& drawing, bool turn);
// The size a vector drawing of w x h is drawn at before it is placed: four times the page's
// scale, upright or turned, so that placing it only reduces.
double VectorDrawingScale(double w, double h, bool turn);

// Reads a PNG, SVG or BMP drawing (chosen by its content, not its name) onto the page, turned
// a quarter when asked. false with a message in error when the file cannot be read.
bool ReadDrawing(const std::string& path, bool turn, GreyPage& page, std::string& error);

// What the readers share with the browser program's, which decodes the drawing itself.
enum DrawingKind { DRAWING_UNKNOWN, DRAWING_PNG, DRAWING_BMP, DRAWING_SVG };
const size_t DRAWING_HEAD_BYTES = 4096;  // an SVG says "<svg" within them
// The kind of the drawing named name by its first bytes; DRAWING_UNKNOWN with why in error.
DrawingKind KindOfDrawing(const uint8_t* bytes, size_t size, const std::string& name, std::string& error);
// The grey of a colour on the page's scale, 0 black .. 255 white.
uint8_t GreyLevel(unsigned r, unsigned g, unsigned b);
// A straight RGBA picture (transparent as white) as grey.
GreyPicture GreyOfRgba(const uint8_t* rgba, int width, int height);

const int DARK_INK_GREY = 128;  // greys below it are ink wherever they are

// What the cleaning of a drawing did, for the tool to tell.
struct InkReport {
  int paper = 255;        // the paper's grey
  int faintBelow = 0;     // lighter lines: greys below it that make lines of their own (0: none sought)
  int faintPixels = 0;    // ink found only as such a lighter line
  int edgeLines = 0;      // lines at the drawing's edge carried on to the page's edge
  int thickened = 0;      // ink pixels added so that every line is 2 pixels wide
  int areas = 0;
};

// A fresh page from the grey picture of the drawing named drawing, written to pageFile under a
// temporary name and renamed; false with why in error when it looks like a photo, holds no
// closed shapes or cannot be written, the old pageFile then left as it was.
bool ImportGrey(const GreyPage& page, const std::string& drawing, const std::string& pageFile, InkReport& report,
                std::string& error);

// The page's own title, beside its page file, that the program shows on the strip.
std::string TitleFileOf(const std::string& pageFile);
// false with why in error when title is none the strip can show: not one line of the letters
// the program draws, or too wide.
bool CheckTitle(const std::string& title, std::string& error);
// The width in pixels of title (UTF-16, as the program holds it) in the plate's plain face: given
// by each build, the tool's with cairo and the font the native program uses, the browser
// program's with its own.
int TitleWidthOnStrip(const WCHAR* title);
// UTF-16 text (no surrogates: the program's letters) in UTF-8.
std::string Utf8OfWide(const WCHAR* text);
// Writes title (checked, or empty for none) as the title file titleFile, under a temporary name
// and renamed; false with why in error.
bool WriteTitleFile(const std::string& titleFile, const std::string& title, std::string& error);

// Whether a page-sized grey picture looks like a photograph rather than a line drawing:
// much of it in middle greys.
bool LooksLikePhoto(const GreyPage& page);

// The ink mask of a picture (1 ink, 0 paper), cleaned into a page: ink darker than half-way,
// and lighter lines that stand on their own (a faint scan); specks removed; lines that reach the
// drawing's edge carried on to the page's edge; gaps in the outlines closed so that every area
// is shut under 4-neighbour filling; outlines at least 2 pixels thick; areas too small to hit
// filled in.
std::vector<uint8_t> CleanInk(const GreyPage& page, InkReport& report);

// One area of a page: its size, the box around it and a pixel inside it (top left first).
struct PageArea {
  int pixels = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  int x = 0, y = 0;
};

// What usually means a leak, and where.
struct LeakWarning {
  int area = 0;  // index into the areas
  int x = 0, y = 0;
  std::string what;
};

// The facts `check` reports about a page file; valid false with the reason in problem.
struct PageCheck {
  bool valid = false;
  std::string problem;
  int bitCount = 0;
  int blankFlag = 0;
  int areas = 0;  // 4-neighbour areas of non-outline pixels
  std::vector<PageArea> list;
  std::vector<int> areaOf;  // the area index + 1 of each pixel, 0 on the outline
  std::vector<LeakWarning> leaks;
};
PageCheck CheckPageFile(const std::string& path);
struct PageFile;
// Whether the file is a page the program can show, without its areas: true with its bytes and
// the page read from them, or false with the reason in result.problem; result's bit count and
// blank flag filled.
bool ReadCheckedPage(const std::string& path, std::vector<uint8_t>& bytes, PageFile& page, PageCheck& result);
// The areas of an outline mask (1 outline, 0 paper, top row first) and the warnings about them.
void FindAreas(const std::vector<uint8_t>& outline, PageCheck& check);
// Each area in a colour of its own, the outline black, as a PNG; false when it cannot be written.
bool WriteAreaPreview(const PageCheck& check, const std::string& pngFile);

// How the commands were asked to work.
struct ImportOptions {
  bool turn = false;  // a quarter turn clockwise
  bool wait = false;  // for the program to end on the page's folder
  std::string preview;  // a PNG of the areas, each in a colour of its own
  std::string title;    // the page's own title on the strip; none when empty
};
struct ExportOptions {
  int scale = 1;  // 1, 2 or 4 picture pixels a page pixel
  bool wait = false;
};
const int EXIT_PROGRAM_RUNS = 3;  // the program runs on the page's folder

// Whether the program runs on the folder of the file path: it holds its marker there.
bool ProgramRunsOn(const std::string& path);

// The three commands; each prints what it did or why it could not and returns the exit code.
int ImportCommand(const std::string& drawing, const std::string& pageFile, const ImportOptions& options = {});
int ExportCommand(const std::string& pageFile, const std::string& pngFile, const ExportOptions& options = {});
int CheckCommand(const std::string& pageFile, const std::string& preview = "");
