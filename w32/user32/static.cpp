/*
 * Draws the text or icon of a static control and handles its messages. A StaticState hangs on the
 * window's control field from WM_CREATE to WM_NCDESTROY and holds the icon of an SS_ICON control;
 * the other types draw the window's text. Each paint first asks the parent for a background brush.
 * New text invalidates the window, and so does a new font when the sender asks for a redraw, so
 * the change appears with the next WM_PAINT.
 */
#include "user32/static.h"

#include "user32/window.h"

namespace {

const int kIconSize = 32;

struct StaticState {
  HICON icon;
};

StaticState* state_of(HWND hwnd) {
  Window* w = window_from_handle(hwnd);
  return w ? (StaticState*)w->control : nullptr;
}

void paint(HWND hwnd, Window* w) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  // The parent chooses colours and background; a hollow brush leaves what is behind the control.
  HWND parent = w->parent ? w->parent->hwnd : hwnd;
  HBRUSH brush = (HBRUSH)SendMessageA(parent, WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)hwnd);
  DWORD type = w->style & SS_TYPEMASK;
  if (brush) FillRect(hdc, &client, brush);
  if (type == SS_ICON) {
    StaticState* state = state_of(hwnd);
    if (state && state->icon) DrawIcon(hdc, 0, 0, state->icon);
  } else {
    HGDIOBJ old = w->font ? SelectObject(hdc, w->font) : NULL;
    // Types other than SS_CENTER are drawn from the left. Without SS_NOPREFIX an ampersand in the
    // text underlines the next letter.
    UINT format = DT_WORDBREAK | (type == SS_CENTER ? DT_CENTER : DT_LEFT) | ((w->style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    DrawTextA(hdc, w->text.c_str(), (int)w->text.size(), &client, format);
    if (old) SelectObject(hdc, old);
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* w = window_from_handle(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_CREATE: {
      StaticState* state = new StaticState{NULL};
      w->control = state;
      if ((w->style & SS_TYPEMASK) == SS_ICON) {
        // The text names the icon resource; the control takes the icon's size.
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lparam;
        state->icon = LoadIconA(cs->hInstance, w->text.c_str());
        if (state->icon) {
          // GetWindowRect answers in screen coordinates but MoveWindow wants the parent's: a
          // control at 110,70 in a parent at 100,50 is moved to 10,20, where it already was, and
          // only its size changes.
          RECT r;
          GetWindowRect(hwnd, &r);
          POINT p = {r.left, r.top};
          ScreenToClient(w->parent->hwnd, &p);
          MoveWindow(hwnd, p.x, p.y, kIconSize, kIconSize, FALSE);
        }
      }
      return 0;
    }
    case WM_NCDESTROY:
      // The state owns the icon, so both go together.
      if (StaticState* state = state_of(hwnd)) {
        if (state->icon) DestroyIcon(state->icon);
        delete state;
      }
      w->control = nullptr;
      return DefWindowProcA(hwnd, msg, wparam, lparam);
    case WM_PAINT:
      paint(hwnd, w);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint draws the background the parent asks for
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, msg, wparam, lparam);
      InvalidateRect(hwnd, NULL, TRUE);
      return r;
    }
    case WM_GETFONT:
      return (LRESULT)w->font;
    case WM_SETFONT:
      w->font = (HFONT)wparam;
      if (LOWORD(lparam)) InvalidateRect(hwnd, NULL, TRUE);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

void static_register_class() {
  if (!find_class("static")) register_system_class("static", static_proc, cursor_arrow());
}
