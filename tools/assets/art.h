// The artwork generator: the colours of the chrome and the drawing steps, one per area.
#pragma once
#include <string>

#include "lang_table.h"
#include "paint.h"

// The chrome's colours: a sky-blue frame with a wooden rim around the picture, a cream
// panel for the intro and the dialogs, sunny yellow and a few warm button faces.
const uint32_t FRAME_BLUE = 0x9BD4F2;
const uint32_t RIM_DARK = 0x8A5A2E;
const uint32_t RIM_WOOD = 0xD39A5E;
const uint32_t RIM_LIGHT = 0xEBC08A;
const uint32_t PLAQUE_CREAM = 0xFFF5DA;
const uint32_t PANEL_BORDER = 0x3E8FCB;
const uint32_t PANEL_YELLOW = 0xFFD23F;
const uint32_t PANEL_CREAM = 0xFFF9EC;
const uint32_t CARD_WHITE = 0xFFFFFF;
const uint32_t INK = 0x3A2616;           // dark brown lettering
const uint32_t FACE_QUIT = 0xFF7B6B;
const uint32_t FACE_PRINT = 0xFFC93C;
const uint32_t FACE_CLEAR = 0x7DD98F;
const uint32_t FACE_INFO = 0xB79DF0;
const uint32_t FACE_ARROW = 0xFFA24A;
const uint32_t FACE_OK = 0x7DD98F;
const uint32_t FACE_MENU = 0x8CCBF5;
const uint32_t RING_BRIGHT = 0xFF8C00;

// Each writes its bitmaps into dir; resourceDir holds the editable sources (art/*.sketch).
// The ...Words ones draw the bitmaps that hold words, in the language of words.
bool DrawShell(const std::string& resourceDir, const std::string& dir);
bool DrawShellWords(const std::string& dir, const LangTable& words);
bool DrawPanel(const std::string& dir);
bool DrawPanelWords(const std::string& dir, const LangTable& words);
bool DrawDialogs(const std::string& dir);
bool DrawDialogWords(const std::string& resourceDir, const std::string& dir, const LangTable& words);
bool DrawCursorAndIcon(const std::string& dir);
// The program icon, a paint palette, drawn into an s x s square at the origin.
void PaintIcon(cairo_t* cr, double s);

// The cream panel with its border (the intro panel and the dialogs' background).
void PaintPanel(cairo_t* cr, int width, int height);
// A button face of the given size on the ground colour labelled with the text of key; both looks
// written.
bool SaveLabelledButton(const std::string& dir, const std::string& upName, const std::string& downName,
                        int width, int height, uint32_t ground, uint32_t face, const LangTable& words,
                        const std::string& key);
// The text of key in words, set in its box (label_boxes.h).
LabelLayout FitWords(cairo_t* cr, const LangTable& words, const std::string& key);
