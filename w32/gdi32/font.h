// Fonts of the subset: "arial" and "arial bold" from Liberation Sans regular and bold, and a
// system font (Liberation Sans bold, 16-pixel cell, average width 7) for dialogs and boxes.
// Glyphs come from FreeType (font_face.cpp); advances are whole pixels, as GDI's are.
#pragma once

#include "gdi32/dc.h"

#include <string>

struct FontFace;  // font_face.cpp: one FreeType face at one pixel size

struct FontObject : Font {
  LONG height;       // as given to CreateFontA
  LONG weight;
  std::string face;  // as given
  bool bold;
  int em;            // pixels per em
  int ascent;        // cell: ascent + descent
  int descent;
  int ave_width;
  FontFace* glyphs;  // NULL when no font file could be loaded: text measures 0 and draws nothing
  ~FontObject();
};

// The font of a handle; the system font for NULL or a handle that is no font.
FontObject* font_from_handle(HFONT hfont);
// The system font, made stock (SYSTEM_FONT and DEFAULT_GUI_FONT) on first use.
HFONT font_system();

// Width in pixels of n bytes of text in the ANSI code page, in the font.
int font_text_width(const FontObject* font, const char* text, int n);
// Width in pixels of n Unicode characters in the font.
int font_chars_width(const FontObject* font, const unsigned* chars, int n);
// The widest advance of the characters 32..255; measured when asked, since it loads them all.
int font_max_width(const FontObject* font);
// Draws n characters with the cell's top-left at logical (x, y), in colour, onto the DC; only
// inside the logical rectangle clip when one is given.
void font_draw_text(Dc* dc, const FontObject* font, int x, int y, const char* text, int n, COLORREF color,
                    const RECT* clip);
// The same for n Unicode characters.
void font_draw_chars(Dc* dc, const FontObject* font, int x, int y, const unsigned* chars, int n, COLORREF color,
                     const RECT* clip);
