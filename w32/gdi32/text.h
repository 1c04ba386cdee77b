// Text layout shared by TextOutA, DrawTextA and the controls that draw text.
#pragma once

#include "gdi32/font.h"

#include <string>
#include <vector>

struct TextLine {
  std::string text;  // the characters drawn, prefixes taken out
  int underline;     // index in text of the character after a single '&', or -1
  int width;
};

// Splits text into lines as DrawTextA does for format: at line feeds unless DT_SINGLELINE, and
// with DT_WORDBREAK between words where a line would pass width. Without DT_NOPREFIX a single
// '&' marks the next character and "&&" stands for '&'.
void text_layout(const FontObject* font, const char* text, int n, int width, UINT format,
                 std::vector<TextLine>* lines);
