/*
 * Paints a push button and the plain fills and edges it is built from, straight onto the caller's
 * device context. push_button_paint fills the face, lays one-pixel frames from the outside in,
 * then draws the label and the focus dots so that they lie on top. Rectangles are half-open, so
 * the last pixel column is right - 1 and the last row bottom - 1.
 */
#include "user32/look.h"

namespace {
const COLORREF kDefaultFrame = RGB(158, 158, 158);
const int kFocusInset = 3;

RECT inset(const RECT& r, int n) { return RECT{r.left + n, r.top + n, r.right - n, r.bottom - n}; }

void focus_box(HDC hdc, const RECT& r) {
  for (int x = r.left; x < r.right; x++) {
    if ((x - r.left) % 2) continue;
    SetPixel(hdc, x, r.top, RGB(0, 0, 0));
    SetPixel(hdc, x, r.bottom - 1, RGB(0, 0, 0));
  }
  for (int y = r.top; y < r.bottom; y++) {
    if ((y - r.top) % 2) continue;
    SetPixel(hdc, r.left, y, RGB(0, 0, 0));
    SetPixel(hdc, r.right - 1, y, RGB(0, 0, 0));
  }
}
}  // namespace

// The bottom and right strips go last, so the top right and bottom left corner pixels take
// bottom_right.
void frame_edge(HDC hdc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  fill_solid(hdc, r.left, r.top, r.right, r.top + 1, top_left);
  fill_solid(hdc, r.left, r.top, r.left + 1, r.bottom, top_left);
  fill_solid(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottom_right);
  fill_solid(hdc, r.right - 1, r.top, r.right, r.bottom, bottom_right);
}

void fill_solid(HDC hdc, int left, int top, int right, int bottom, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  RECT r = {left, top, right, bottom};
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

void push_button_paint(HDC hdc, const RECT& r, const char* label, HFONT font, bool pushed, bool focused,
                       bool is_default) {
  fill_solid(hdc, r.left, r.top, r.right, r.bottom, kLookFace);
  RECT body = r;
  if (is_default) {
    frame_edge(hdc, body, kDefaultFrame, kDefaultFrame);
    body = inset(body, 1);
  }
  if (pushed) {
    frame_edge(hdc, body, kLookShadow, kLookShadow);
  } else {
    frame_edge(hdc, body, kLookHighlight, kLookDarkShadow);
    frame_edge(hdc, inset(body, 1), kLookLight, kLookShadow);
  }
  RECT text = body;
  if (pushed) text = RECT{body.left + 1, body.top + 1, body.right + 1, body.bottom + 1};
  // With no font given, the one already selected stays and nothing is restored afterwards.
  HGDIOBJ old = font ? SelectObject(hdc, font) : NULL;
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(0, 0, 0));
  DrawTextA(hdc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old) SelectObject(hdc, old);
  // Measured from r, not body, so the dots stay put when the default frame shrinks the body.
  if (focused) focus_box(hdc, inset(r, kFocusInset));
}
