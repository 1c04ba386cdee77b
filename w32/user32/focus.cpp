// Keyboard focus and activation: SetFocus, GetFocus, WM_ACTIVATE and WM_ACTIVATEAPP.
#include "user32/queue.h"

namespace {
HWND g_focus = NULL;
HWND g_active = NULL;
bool g_app_active = false;

void send_activate_app(BOOL active) {
  std::vector<Window*> tops = top_levels();
  for (Window* w : tops) {
    HWND h = w->hwnd;
    if (window_from_handle(h)) send_message(w, WM_ACTIVATEAPP, active, 0);
  }
}

void deactivate(Window* w) {
  if (w) send_message(w, WM_ACTIVATE, WA_INACTIVE, 0);
}
}  // namespace

HWND WINAPI GetFocus(void) { return g_focus; }

HWND WINAPI GetActiveWindow(void) { return g_active; }

HWND WINAPI SetFocus(HWND hWnd) {
  HWND previous = g_focus;
  if (hWnd) {
    Window* w = window_from_handle(hWnd);
    if (!w) return NULL;
    // A disabled or minimised window, or one inside such, cannot take the focus.
    for (Window* a = w; a; a = a->parent)
      if (a->style & (WS_DISABLED | WS_MINIMIZE)) return NULL;
    if (hWnd == g_focus) return previous;
    Window* top = window_top_level(w);
    if (top->hwnd != g_active) {
      activate_window(top);
      if (!window_from_handle(hWnd) || g_focus == hWnd) return previous;
    }
  } else if (!g_focus) {
    return NULL;
  }
  g_focus = hWnd;
  if (Window* old = window_from_handle(previous)) send_message(old, WM_KILLFOCUS, (WPARAM)hWnd, 0);
  if (g_focus == hWnd && hWnd) send_message(window_from_handle(hWnd), WM_SETFOCUS, (WPARAM)previous, 0);
  return previous;
}

void activate_window(Window* w) {
  if (!w || w->hwnd == g_active) {
    if (w && !g_app_active) app_focus_changed(true);
    return;
  }
  Window* old = window_from_handle(g_active);
  g_active = w->hwnd;
  deactivate(old);
  if (!g_app_active) {
    g_app_active = true;
    send_activate_app(TRUE);
  }
  if (window_from_handle(g_active) == w) send_message(w, WM_ACTIVATE, WA_ACTIVE, 0);
}

void app_focus_changed(bool gained) {
  if (gained == g_app_active) return;
  Window* active = window_from_handle(g_active);
  if (!gained) {
    deactivate(active);
    g_app_active = false;
    send_activate_app(FALSE);
    if (g_focus) SetFocus(NULL);
    return;
  }
  g_app_active = true;
  send_activate_app(TRUE);
  if (active) send_message(active, WM_ACTIVATE, WA_ACTIVE, 0);
}

// A window that is hidden or goes away gives up activation, then the focus; another shown
// top-level window of the program (its owner first) becomes active, else the program is inactive.
void focus_forget_window(Window* w) {
  Window* next = nullptr;
  if (g_active == w->hwnd) {
    next = window_from_handle(w->owner);
    if (!next || !window_is_shown(next)) {
      next = nullptr;
      for (Window* t : top_levels())
        if (t != w && window_is_shown(t)) {
          next = t;
          break;
        }
    }
    deactivate(w);
    g_active = NULL;
    if (!next && g_app_active) {
      g_app_active = false;
      send_activate_app(FALSE);
    }
  }
  if (g_focus && (g_focus == w->hwnd || IsChild(w->hwnd, g_focus))) {
    // The focus goes to the parent of a child that goes away, else nowhere.
    HWND parent = w->parent && !w->parent->destroying ? w->parent->hwnd : NULL;
    if (!parent || !SetFocus(parent)) SetFocus(NULL);
  }
  if (next) activate_window(next);
}
