// A radio button draws its circle (with the dot when checked) at the left, centred vertically,
// and its text beside it; a click, or Space, checks an automatic one and tells the parent.
#include "user32/radio.h"

#include "gdi32/dc.h"
#include "user32/window.h"

namespace {

const int kCircle = 12;  // diameter in pixels, one pixel in from the left edge
const int kTextGap = 4;

struct RadioState {
  bool checked;
  bool pressed;   // mouse or Space held down on it
  bool captured;
  bool focused;
};

RadioState* state_of(Window* w) { return w ? (RadioState*)w->control : nullptr; }

bool is_auto(const Window* w) { return (w->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON; }

// The look of the classic 3-D radio button, as Wine draws it: a ring shaded from the upper left
// ('o' outer and 'i' inner) and lit from the lower right ('W' outer, 'e' inner) around the well
// (' '), with the 2-4-4-2 dot in its middle when checked; '.' is not drawn.
const char* const kCircleLook[kCircle] = {
    "....oooo....",
    "..ooiiiioo..",
    ".ooi    i.W.",
    ".oi      eW.",
    "oi        eW",
    "oi        eW",
    "oi        eW",
    "oi        eW",
    ".oi      eW.",
    ".WWe    eWW.",
    "..WWeeeeWW..",
    "....WWWW....",
};

COLORREF circle_pixel(int x, int y, bool checked, bool pressed, bool enabled, bool* inside) {
  char look = kCircleLook[y][x];
  *inside = look != '.';
  switch (look) {
    case 'o': return RGB(166, 166, 166);
    case 'i': return RGB(106, 106, 106);
    case 'W': return RGB(255, 255, 255);
    case 'e': return RGB(227, 227, 227);
  }
  bool dot = x >= 4 && x <= 7 && y >= 4 && y <= 7 && !((x == 4 || x == 7) && (y == 4 || y == 7));
  if (checked && dot) return enabled ? RGB(0, 0, 0) : RGB(128, 128, 128);
  return (pressed || !enabled) ? RGB(227, 227, 227) : RGB(255, 255, 255);
}

void paint(HWND hwnd, Window* w) {
  RadioState* state = state_of(w);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc || !state) {
    if (hdc) EndPaint(hwnd, &ps);
    return;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  // Radio buttons ask their parent with WM_CTLCOLORSTATIC; a hollow brush draws no background.
  HWND parent = w->parent ? w->parent->hwnd : hwnd;
  HBRUSH brush = (HBRUSH)SendMessageA(parent, WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)hwnd);
  if (brush) FillRect(hdc, &client, brush);

  bool enabled = !(w->style & WS_DISABLED);
  int top = (client.bottom - kCircle) / 2;
  for (int y = 0; y < kCircle; y++)
    for (int x = 0; x < kCircle; x++) {
      bool inside;
      COLORREF color = circle_pixel(x, y, state->checked, state->pressed, enabled, &inside);
      if (inside) SetPixel(hdc, 1 + x, top + y, color);
    }
  if (!w->text.empty()) {
    HGDIOBJ old = w->font ? SelectObject(hdc, w->font) : NULL;
    RECT text = {1 + kCircle + kTextGap, 0, client.right, client.bottom};
    DrawTextA(hdc, w->text.c_str(), (int)w->text.size(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (old) SelectObject(hdc, old);
  }
  EndPaint(hwnd, &ps);
}

void set_check(HWND hwnd, RadioState* state, bool checked) {
  if (state->checked == checked) return;
  state->checked = checked;
  InvalidateRect(hwnd, NULL, FALSE);
}

void set_pressed(HWND hwnd, RadioState* state, bool pressed) {
  if (state->pressed == pressed) return;
  state->pressed = pressed;
  InvalidateRect(hwnd, NULL, FALSE);
}

// An automatic radio button becomes the checked one of its group; then the parent hears of the click.
void click(HWND hwnd, Window* w, RadioState* state) {
  if (is_auto(w) && w->parent) {
    const std::vector<Window*>& siblings = w->parent->children;
    size_t i = 0;
    while (i < siblings.size() && siblings[i] != w) i++;
    size_t first = i, end = i + 1;
    while (first > 0 && !(siblings[first]->style & WS_GROUP)) first--;
    while (end < siblings.size() && !(siblings[end]->style & WS_GROUP)) end++;
    for (size_t k = first; k < end; k++)
      if (siblings[k] != w && (siblings[k]->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageA(siblings[k]->hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
    set_check(hwnd, state, true);
  }
  if (w->parent) SendMessageA(w->parent->hwnd, WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED), (LPARAM)hwnd);
}

bool inside_client(HWND hwnd, LPARAM lparam) {
  RECT r;
  GetClientRect(hwnd, &r);
  int x = (short)LOWORD(lparam), y = (short)HIWORD(lparam);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

LRESULT CALLBACK radio_button_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* w = window_from_handle(hwnd);
  if (!w) return 0;
  RadioState* state = state_of(w);
  switch (msg) {
    case WM_CREATE:
      w->control = new RadioState{false, false, false, false};
      return 0;
    case WM_NCDESTROY:
      delete state;
      w->control = nullptr;
      return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
  if (!state) return DefWindowProcA(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_PAINT:
      paint(hwnd, w);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BM_GETCHECK:
      return state->checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      set_check(hwnd, state, wparam == BST_CHECKED);
      return 0;
    case BM_GETSTATE:
      return (state->checked ? BST_CHECKED : 0) | (state->pressed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      set_pressed(hwnd, state, wparam != 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(hwnd);
      state->captured = true;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      set_pressed(hwnd, state, true);
      return 0;
    case WM_MOUSEMOVE:
      if (state->captured) set_pressed(hwnd, state, inside_client(hwnd, lparam));
      return 0;
    case WM_LBUTTONUP: {
      if (!state->captured) return 0;
      bool was_pressed = state->pressed && inside_client(hwnd, lparam);
      state->captured = false;
      ReleaseCapture();
      set_pressed(hwnd, state, false);
      if (was_pressed) click(hwnd, w, state);
      return 0;
    }
    case WM_CANCELMODE:
      if (state->captured) {
        state->captured = false;
        ReleaseCapture();
      }
      set_pressed(hwnd, state, false);
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE) set_pressed(hwnd, state, true);
      return 0;
    case WM_KEYUP:
      if (wparam == VK_SPACE && state->pressed) {
        set_pressed(hwnd, state, false);
        click(hwnd, w, state);
      }
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      if (state->pressed && !state->captured) set_pressed(hwnd, state, false);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, NULL, FALSE);
      return 0;
    case WM_GETFONT:
      return (LRESULT)w->font;
    case WM_SETFONT:
      w->font = (HFONT)wparam;
      if (LOWORD(lparam)) InvalidateRect(hwnd, NULL, FALSE);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, msg, wparam, lparam);
      InvalidateRect(hwnd, NULL, FALSE);
      return r;
    }
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}
