// Windows of the subset, for the user32 files (dialogs and controls included).
//
// A Window is created by CreateWindowExA and lives until DestroyWindow; its HWND is a small
// number (0x100000 + slot, never reused) that fits 32 bits. Top-level windows have parent NULL
// and a rectangle in screen coordinates; children have a rectangle in their parent's client
// coordinates. There is no non-client area: the client rectangle is the window rectangle at
// (0, 0). children is in z-order, topmost first; top_levels() likewise. A control class is a window class registered with
// register_system_class: its window procedure does the control's work, and per-window state goes
// into `control` (the class's procedure owns it and frees it on WM_NCDESTROY). "button" is
// registered here; its BS_OWNERDRAW kind is button.cpp's, other kinds go to the procedure given
// to set_button_style_proc.
//
// All of this is touched by the UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct WindowClass {
  std::string name;  // compared without regard to case
  UINT style;
  WNDPROC proc;
  HINSTANCE instance;
  HICON icon;
  HCURSOR cursor;
  HBRUSH background;
  int wnd_extra;
};

struct Window {
  HWND hwnd;
  const WindowClass* cls;
  WNDPROC proc;
  DWORD style;
  DWORD ex_style;
  Window* parent;                  // NULL for a top-level window
  HWND owner;                      // top-level windows: the owner given at creation
  std::vector<Window*> children;   // topmost first
  RECT rect;                       // parent client coordinates (screen for top-level windows)
  int id;                          // control id of a child (the hMenu argument)
  HINSTANCE instance;
  std::string text;
  HFONT font;                      // set by WM_SETFONT handlers of controls
  std::vector<BYTE> extra;         // cbWndExtra bytes
  void* control;                   // state of a control class
  LONG_PTR user;                   // free for the dialog manager (dialog procedure, result...)
  RECT update;                     // invalid area, client coordinates; valid when has_update
  bool has_update;
  bool erase;
  bool destroying;
};

// NULL when hwnd is not a live window of this process.
Window* window_from_handle(HWND hwnd);
const std::vector<Window*>& top_levels();

// Registers a class of the subset's own controls ("button", "static", dialogs).
void register_system_class(const char* name, WNDPROC proc, HCURSOR cursor, UINT style = 0);
const WindowClass* find_class(const char* name);
// "button" windows of styles other than BS_OWNERDRAW (radio buttons) get this procedure.
void set_button_style_proc(WNDPROC proc);
// The system arrow cursor, the class cursor of the controls.
HCURSOR cursor_arrow();

// Screen rectangle of a window's client area.
RECT window_screen_rect(const Window* w);
// Visible: this window and every ancestor have WS_VISIBLE.
bool window_is_shown(const Window* w);
// Enabled: this window and every ancestor lack WS_DISABLED.
bool window_takes_input(const Window* w);
Window* window_top_level(Window* w);
// The deepest shown window under a screen point, skipping disabled children (they are
// transparent to the pointer, as WindowFromPoint sees it); NULL over no window.
Window* window_at(POINT screen);
// Matches the window filter of GetMessageA/PeekMessageA: NULL matches all, else hwnd and its descendants.
bool window_matches_filter(HWND filter, HWND hwnd);

LRESULT send_message(Window* w, UINT msg, WPARAM wparam, LPARAM lparam);
