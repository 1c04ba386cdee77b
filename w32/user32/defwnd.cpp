// DefWindowProcA: the default answer to the messages the subset's windows get.
#include <string.h>

#include <algorithm>

#include "gdi32/dc.h"
#include "user32/look.h"
#include "user32/queue.h"

namespace {
// The brush is made once and handed out again for each later message, so a receiver must not
// delete it.
HBRUSH button_face_brush() {
  static HBRUSH brush = CreateSolidBrush(kLookFace);
  return brush;
}
}  // namespace

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Window* w = window_from_handle(hWnd);
  if (!w) return 0;
  switch (Msg) {
    case WM_NCCREATE:
    case WM_QUERYENDSESSION:  // the session may end
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before comparing, so 0xF063 still counts
      // as SC_CLOSE (0xF060).
      if ((wParam & 0xfff0) == SC_CLOSE) SendMessageA(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam is set while Alt is held down.
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        // Alt+F4 closes the top-level window.
        PostMessageA(window_top_level(w)->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hWnd);
      return 0;
    case WM_SETCURSOR: {
      // The parent may set the cursor first; when it does not, the class cursor shows.
      if (w->parent && !(w->style & WS_POPUP)) {
        // With parents that also use this procedure, the question climbs the chain, and the first
        // TRUE ends it.
        if (SendMessageA(w->parent->hwnd, WM_SETCURSOR, wParam, lParam)) return TRUE;
      }
      if (LOWORD(lParam) == HTCLIENT && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      return FALSE;
    }
    case WM_ERASEBKGND: {
      // Zero tells the caller that the background was not erased.
      if (!w->cls->background) return 0;
      RECT r;
      GetClientRect(hWnd, &r);
      FillRect((HDC)wParam, &r, w->cls->background);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair validates the update region; without it WM_PAINT would keep
      // coming.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG:
      SetTextColor((HDC)wParam, RGB(0, 0, 0));
      SetBkColor((HDC)wParam, kLookFace);
      return (LRESULT)button_face_brush();
    case WM_CANCELMODE:
      // Capture held by another window is left alone.
      if (GetCapture() == hWnd) ReleaseCapture();
      return 0;
    case WM_SETTEXT:
      w->text = lParam ? (const char*)lParam : "";
      return TRUE;
    case WM_GETTEXT: {
      if (!wParam || !lParam) return 0;
      // wParam counts the terminator too: for "Hello" and a buffer of 4, three characters and a
      // zero are written and 3 is returned. The zero check above keeps the subtraction from
      // wrapping.
      size_t n = std::min(w->text.size(), (size_t)wParam - 1);
      memcpy((char*)lParam, w->text.data(), n);
      ((char*)lParam)[n] = 0;
      return (LRESULT)n;
    }
    case WM_SETFONT:
      w->font = (HFONT)wParam;
      return 0;
    case WM_GETFONT:
      return (LRESULT)w->font;
  }
  return 0;
}
