// The look of the subset's own controls: the colours of the raised 3-D style, solid fills, and a
// standard push button (BS_PUSHBUTTON, BS_DEFPUSHBUTTON): a raised face with its label in the
// middle, sunken while pushed, a frame round the default one and a dotted focus box.
#pragma once

#include <windows.h>

const COLORREF kLookFace = RGB(245, 245, 245);  // the button face Wine has
const COLORREF kLookHighlight = RGB(255, 255, 255);
const COLORREF kLookLight = RGB(227, 227, 227);
const COLORREF kLookShadow = RGB(166, 166, 166);
const COLORREF kLookDarkShadow = RGB(106, 106, 106);

void fill_solid(HDC hdc, int left, int top, int right, int bottom, COLORREF color);
// A one-pixel frame inside r: top and left in one colour, bottom and right in the other.
void frame_edge(HDC hdc, const RECT& r, COLORREF top_left, COLORREF bottom_right);

void push_button_paint(HDC hdc, const RECT& r, const char* label, HFONT font, bool pushed, bool focused,
                       bool is_default);
