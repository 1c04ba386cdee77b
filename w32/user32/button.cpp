// The "button" class: push buttons, owner-drawn or standard. The parent draws an owner-drawn one
// on WM_DRAWITEM, a standard one draws itself. A press and release inside, or Space while it has
// the focus, sends the parent WM_COMMAND with BN_CLICKED; the second press of a double-click on
// an owner-drawn one sends BN_DOUBLECLICKED, on a standard one it is a press. Other styles get
// the procedure given to set_button_style_proc.
#include "user32/look.h"
#include "user32/queue.h"

namespace {
WNDPROC g_style_proc = nullptr;

struct ButtonState {
  UINT state;     // BST_PUSHED, BST_FOCUS, BST_CHECKED
  bool tracking;  // the left button went down on it and is not yet up
};

ButtonState* state_of(Window* w) { return static_cast<ButtonState*>(w->control); }

DWORD type_of(const Window* w) { return w->style & BS_TYPEMASK; }

bool is_push_style(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW; }

void draw(Window* w, HDC hdc, UINT action) {
  ButtonState* s = state_of(w);
  HWND parent = w->parent ? w->parent->hwnd : w->hwnd;
  // The parent may choose colours and font first, as for any control.
  SendMessageA(parent, WM_CTLCOLORBTN, (WPARAM)hdc, (LPARAM)w->hwnd);
  if (type_of(w) != BS_OWNERDRAW) {
    RECT r;
    GetClientRect(w->hwnd, &r);
    push_button_paint(hdc, r, w->text.c_str(), w->font, (s->state & BST_PUSHED) != 0, (s->state & BST_FOCUS) != 0,
                      type_of(w) == BS_DEFPUSHBUTTON);
    return;
  }
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = (UINT)w->id;
  dis.itemAction = action;
  dis.itemState = ((s->state & BST_PUSHED) ? ODS_SELECTED : 0) | ((s->state & BST_FOCUS) ? ODS_FOCUS : 0) |
                  ((w->style & WS_DISABLED) ? ODS_DISABLED : 0);
  dis.hwndItem = w->hwnd;
  dis.hDC = hdc;
  GetClientRect(w->hwnd, &dis.rcItem);
  SendMessageA(parent, WM_DRAWITEM, (WPARAM)w->id, (LPARAM)&dis);
}

void redraw(Window* w, UINT action) {
  if (!window_is_shown(w)) return;
  HDC hdc = GetDC(w->hwnd);
  draw(w, hdc, action);
  ReleaseDC(w->hwnd, hdc);
}

// Draws the button again even when the state stays, as BM_SETSTATE does.
void set_pushed(Window* w, bool pushed) {
  ButtonState* s = state_of(w);
  s->state = pushed ? (s->state | BST_PUSHED) : (s->state & ~BST_PUSHED);
  redraw(w, ODA_SELECT);
}

bool inside(Window* w, LPARAM lparam) {
  RECT r;
  GetClientRect(w->hwnd, &r);
  int x = (short)LOWORD(lparam), y = (short)HIWORD(lparam);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void stop_tracking(Window* w) {
  ButtonState* s = state_of(w);
  if (!s->tracking) return;
  s->tracking = false;
  set_pushed(w, false);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* w = window_from_handle(hwnd);
  if (!w) return 0;
  ButtonState* s = state_of(w);
  if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_NCCREATE:
      if (!is_push_style(type_of(w)) && g_style_proc) {
        w->proc = g_style_proc;
        return g_style_proc(hwnd, msg, wparam, lparam);
      }
      w->control = new ButtonState{0, false};
      return TRUE;
    case WM_NCDESTROY:
      delete s;
      w->control = nullptr;
      return 0;
    case WM_ERASEBKGND: {
      HWND parent = w->parent ? w->parent->hwnd : hwnd;
      HBRUSH brush = (HBRUSH)SendMessageA(parent, WM_CTLCOLORBTN, wparam, (LPARAM)hwnd);
      if (!brush) brush = (HBRUSH)DefWindowProcA(parent, WM_CTLCOLORBTN, wparam, (LPARAM)hwnd);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect((HDC)wparam, &r, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      draw(w, hdc, ODA_DRAWENTIRE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      SetCapture(hwnd);
      s->tracking = true;
      set_pushed(w, true);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (type_of(w) != BS_OWNERDRAW) return ButtonProc(hwnd, WM_LBUTTONDOWN, wparam, lparam);
      // Neither focus nor capture: the release that follows clicks nothing.
      if (w->parent) SendMessageA(w->parent->hwnd, WM_COMMAND, MAKEWPARAM(w->id, BN_DOUBLECLICKED), (LPARAM)hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking && GetCapture() == hwnd && inside(w, lparam) != ((s->state & BST_PUSHED) != 0)) {
        set_pushed(w, inside(w, lparam));
      }
      return 0;
    case WM_KEYDOWN:
      // Space presses the focused button as the left button does.
      if (wparam == VK_SPACE) {
        set_pushed(w, true);
        s->tracking = true;
        SetCapture(hwnd);
      }
      return 0;
    case WM_KEYUP:
    case WM_LBUTTONUP: {
      if ((msg == WM_KEYUP && wparam != VK_SPACE) || !s->tracking) return 0;
      bool was_pushed = (s->state & BST_PUSHED) != 0;
      s->tracking = false;
      set_pushed(w, false);
      ReleaseCapture();
      if (was_pushed && (msg == WM_KEYUP || inside(w, lparam)) && w->parent) {
        SendMessageA(w->parent->hwnd, WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED), (LPARAM)hwnd);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      if ((HWND)lparam != hwnd) stop_tracking(w);
      return 0;
    case WM_CANCELMODE:
      stop_tracking(w);
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SETFOCUS:
      s->state |= BST_FOCUS;
      redraw(w, ODA_FOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->state &= ~BST_FOCUS;
      redraw(w, ODA_FOCUS);
      if (s->tracking) {
        stop_tracking(w);
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, NULL, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // The dialog manager's mnemonics click it; Enter clicks a standard one that has the focus
      // and is IDOK otherwise.
      if (type_of(w) == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type_of(w) == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    case BM_SETSTATE:
      set_pushed(w, wparam != 0);
      return 0;
    case BM_GETSTATE:
      return s->state;
    case BM_GETCHECK:
      return s->state & BST_CHECKED;
    case BM_SETCHECK:
      s->state = (s->state & ~BST_CHECKED) | (wparam == BST_CHECKED ? BST_CHECKED : 0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}
}  // namespace

void set_button_style_proc(WNDPROC proc) { g_style_proc = proc; }

// Registers "button" before the first window is made.
void register_button_class() { register_system_class("button", ButtonProc, cursor_arrow(), CS_DBLCLKS); }
