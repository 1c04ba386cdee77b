// Pointer and keyboard input from the driver into the queue; mouse capture and key state.

#include <stdlib.h>

#include "drv/drv.h"
#include "user32/queue.h"

// The driver's key numbers are the virtual-key codes.
static_assert(DRV_KEY_BACK == VK_BACK && DRV_KEY_TAB == VK_TAB && DRV_KEY_RETURN == VK_RETURN &&
                  DRV_KEY_SHIFT == VK_SHIFT && DRV_KEY_CONTROL == VK_CONTROL && DRV_KEY_MENU == VK_MENU &&
                  DRV_KEY_ESCAPE == VK_ESCAPE && DRV_KEY_SPACE == VK_SPACE && DRV_KEY_PRIOR == VK_PRIOR &&
                  DRV_KEY_NEXT == VK_NEXT && DRV_KEY_END == VK_END && DRV_KEY_HOME == VK_HOME &&
                  DRV_KEY_LEFT == VK_LEFT && DRV_KEY_UP == VK_UP && DRV_KEY_RIGHT == VK_RIGHT &&
                  DRV_KEY_DOWN == VK_DOWN && DRV_KEY_DELETE == VK_DELETE,
              "driver key numbers differ from the virtual-key codes");

namespace {
POINT g_cursor = {0, 0};
HWND g_capture = NULL;
BYTE g_key_down[256];   // as the driver's events say now (GetAsyncKeyState)
BYTE g_key_state[256];  // as the key messages taken from the queue say (GetKeyState)
int g_key_char[256];  // what the last press of each key typed
WPARAM g_buttons = 0;

// The last press taken from the queue, for double-clicks.
struct Press {
  HWND hwnd;
  UINT message;
  DWORD time;
  POINT pt;
};
Press g_last_press = {NULL, 0, 0, {0, 0}};
const DWORD kDoubleClickMs = 500;  // GetDoubleClickTime's default
const int kDoubleClickSlop = 2;    // half of SM_CXDOUBLECLK and SM_CYDOUBLECLK (4)

// The main window of the program: the oldest top-level window without owner.
HWND main_window() {
  const std::vector<Window*>& tops = top_levels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (!(*it)->owner) return (*it)->hwnd;
  return NULL;
}

void mouse_message(UINT msg, POINT pt) { queue_input(msg, g_buttons, 0, pt); }

void key_message(const DrvEvent& event, bool down) {
  int vk = event.vk & 0xff;
  bool was_down = g_key_down[vk] != 0;
  g_key_down[vk] = down;
  if (down) g_key_char[vk] = event.ch;
  bool system = event.alt != 0 || vk == VK_MENU;
  LPARAM lparam = 1 | (event.alt ? 1 << 29 : 0);
  if (down && was_down) lparam |= 1 << 30;
  if (!down) lparam |= (LPARAM)(3u << 30);
  UINT msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  queue_input(msg, (WPARAM)vk, lparam, g_cursor);
}

// The character a key types when the driver did not say: US layout, shift state respected; with
// Ctrl a letter types its control character (Ctrl+A 1 .. Ctrl+Z 26), Backspace DEL, Enter LF.
int default_char(int vk) {
  bool shift = g_key_state[VK_SHIFT] != 0;
  if (g_key_state[VK_CONTROL]) {
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    if (vk == VK_BACK) return 0x7F;
    if (vk == VK_RETURN) return '\n';
    if (vk == VK_SPACE) return ' ';
    if (vk == VK_ESCAPE) return 27;
    return 0;
  }
  if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk - 'A' + 'a';
  if (vk >= '0' && vk <= '9') return vk;
  switch (vk) {
    case VK_RETURN: return '\r';
    case VK_SPACE: return ' ';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
  }
  return 0;
}
}  // namespace

HWND input_target(const MSG& raw, LPARAM* lparam) {
  *lparam = raw.lParam;
  if (raw.message >= WM_MOUSEFIRST && raw.message <= WM_MOUSELAST) {
    Window* w = window_from_handle(g_capture);
    if (!w) {
      w = window_at(raw.pt);
      if (!w || !window_takes_input(w)) return NULL;  // a disabled window takes no input
    }
    RECT r = window_screen_rect(w);
    *lparam = MAKELPARAM(raw.pt.x - r.left, raw.pt.y - r.top);
    return w->hwnd;
  }
  Window* w = window_from_handle(GetFocus());
  if (!w) {
    // Keys with no focus go to the active window as system keys.
    w = window_from_handle(GetActiveWindow());
    if (!w) return NULL;
  }
  return window_takes_input(w) ? w->hwnd : NULL;
}

void input_refused(const MSG& raw) {
  if (raw.message != WM_LBUTTONDOWN && raw.message != WM_RBUTTONDOWN && raw.message != WM_MBUTTONDOWN) return;
  if (g_capture) return;
  Window* top = window_top_level(window_at(raw.pt));
  if (top && (top->style & WS_DISABLED)) send_message(top, WM_SETCURSOR, (WPARAM)top->hwnd, MAKELPARAM(HTERROR, raw.message));
}

// A press on the window that had the last one, soon and near enough, is the second press of a
// double-click when the window's class asks for them (CS_DBLCLKS); a third press starts anew.
UINT input_press_message(const MSG& routed, bool remove) {
  UINT msg = routed.message;
  if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN && msg != WM_MBUTTONDOWN) return msg;
  Window* w = window_from_handle(routed.hwnd);
  if (!w || !(w->cls->style & CS_DBLCLKS)) {
    if (remove) g_last_press.hwnd = NULL;
    return msg;
  }
  const Press& last = g_last_press;
  bool second = last.hwnd == routed.hwnd && last.message == msg && routed.time - last.time <= kDoubleClickMs &&
                abs(routed.pt.x - last.pt.x) <= kDoubleClickSlop && abs(routed.pt.y - last.pt.y) <= kDoubleClickSlop;
  if (remove) g_last_press = second ? Press{NULL, 0, 0, {0, 0}} : Press{routed.hwnd, msg, routed.time, routed.pt};
  return second ? msg + 2 : msg;  // WM_xBUTTONDBLCLK
}

namespace {
// As Windows before it sleeps: every top-level window is told, and has its work stored when the
// message returns.
void suspend_top_levels() {
  std::vector<HWND> windows;
  for (Window* w : top_levels()) windows.push_back(w->hwnd);
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
}
}  // namespace

void input_handle_event(const DrvEvent& event) {
  switch (event.type) {
    case DRV_EVENT_MOUSE_MOVE:
      g_cursor = POINT{event.x, event.y};
      mouse_message(WM_MOUSEMOVE, g_cursor);
      break;
    case DRV_EVENT_MOUSE_DOWN:
    case DRV_EVENT_MOUSE_UP: {
      g_cursor = POINT{event.x, event.y};
      bool down = event.type == DRV_EVENT_MOUSE_DOWN;
      WPARAM bit = event.button == 1 ? MK_LBUTTON : event.button == 3 ? 0x0002 : 0x0010;
      g_buttons = down ? (g_buttons | bit) : (g_buttons & ~bit);
      UINT msg = event.button == 1 ? WM_LBUTTONDOWN : event.button == 3 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
      mouse_message(down ? msg : msg + 1, g_cursor);
      break;
    }
    case DRV_EVENT_KEY_DOWN:
    case DRV_EVENT_KEY_UP:
      key_message(event, event.type == DRV_EVENT_KEY_DOWN);
      break;
    case DRV_EVENT_CLOSE:
      if (HWND hwnd = main_window()) PostMessageA(hwnd, WM_CLOSE, 0, 0);
      break;
    case DRV_EVENT_FOCUS_GAINED:
    case DRV_EVENT_FOCUS_LOST:
      app_focus_changed(event.type == DRV_EVENT_FOCUS_GAINED);
      break;
    case DRV_EVENT_SUSPEND:
      suspend_top_levels();
      break;
  }
}

int input_char_of_key(int vk) {
  vk &= 0xff;
  if (g_key_char[vk]) return g_key_char[vk];
  return default_char(vk);
}

POINT input_cursor_pos() { return g_cursor; }

void input_key_taken(const MSG& raw) {
  UINT m = raw.message;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) g_key_state[raw.wParam & 0xff] = 1;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) g_key_state[raw.wParam & 0xff] = 0;
}

SHORT WINAPI GetKeyState(int nVirtKey) { return g_key_state[nVirtKey & 0xff] ? (SHORT)0x8000 : 0; }

SHORT WINAPI GetAsyncKeyState(int vKey) { return g_key_down[vKey & 0xff] ? (SHORT)0x8000 : 0; }

BOOL WINAPI SetKeyboardState(LPBYTE lpKeyState) {
  if (!lpKeyState) return FALSE;
  for (int vk = 0; vk < 256; vk++) g_key_state[vk] = (lpKeyState[vk] & 0x80) != 0;
  return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  *lpPoint = g_cursor;
  return TRUE;
}

HWND WINAPI SetCapture(HWND hWnd) {
  HWND previous = g_capture;
  if (!window_from_handle(hWnd)) return previous;
  g_capture = hWnd;
  if (previous && previous != hWnd) SendMessageA(previous, WM_CAPTURECHANGED, 0, (LPARAM)hWnd);
  return previous;
}

// The end of a capture makes a pointer move where the pointer is, so that the window under it
// sets the cursor again (and the program's window takes back the focus, through WM_SETCURSOR).
BOOL WINAPI ReleaseCapture(void) {
  HWND previous = g_capture;
  g_capture = NULL;
  if (previous) {
    SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    mouse_message(WM_MOUSEMOVE, g_cursor);
  }
  return TRUE;
}

HWND WINAPI GetCapture(void) { return g_capture; }
