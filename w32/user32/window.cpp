// Window classes and windows: creation, destruction, showing, moving, enabling, rectangles.
#include "user32/window.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <memory>

#include "drv/drv.h"
#include "drv/video.h"
#include "gdi32/dc.h"
#include "kernel32/instance.h"
#include "user32/queue.h"

void register_button_class();

namespace {
// A handle is this base plus the slot, so the third window gets 0x100002. As slots are not reused,
// the handle of a destroyed window finds nullptr, never a newer window.
const uintptr_t kFirstHandle = 0x100000;
std::vector<std::unique_ptr<WindowClass>> g_classes;
std::vector<Window*> g_windows;    // slot -> window; slots are never reused
std::vector<Window*> g_top_levels; // topmost first
bool g_video_open = false;

WindowClass* class_named(const char* name) {
  static bool registered = false;
  if (!registered) {
    // Set before the call, because registering a class looks its name up here again and would
    // otherwise recurse.
    registered = true;
    register_button_class();
  }
  for (auto& cls : g_classes)
    if (strcasecmp(cls->name.c_str(), name) == 0) return cls.get();
  return nullptr;
}

// The display's window is shown as long as at least one top-level window has WS_VISIBLE.
void update_video_visibility() {
  if (!g_video_open) return;
  bool any = false;
  for (Window* w : g_top_levels) any = any || (w->style & WS_VISIBLE);
  drv().video->show(any);
}

// Runs when the first top-level window is created. After a failure the flag stays false, so the
// next creation tries again; remote_start runs only once, after the display has opened.
bool open_video() {
  if (g_video_open) return true;
  const DrvVideo* video = drv().video;
  if (!video || !video->open()) return false;
  g_video_open = true;
  remote_start();
  return true;
}

// Translates the screen area into each top-level window's client coordinates: {100,100,150,150} is
// {20,10,70,60} for a window at 80,90. InvalidateRect then carries it on to the children.
void invalidate_screen_rect(const RECT& screen) {
  // Everything that was under an area that changes shows again.
  for (Window* w : g_top_levels) {
    RECT r = window_screen_rect(w);
    RECT local = {screen.left - r.left, screen.top - r.top, screen.right - r.left, screen.bottom - r.top};
    RECT client = {0, 0, r.right - r.left, r.bottom - r.top}, hit;
    if (rect_intersect(local, client, &hit) && (w->style & WS_VISIBLE)) {
      InvalidateRect(w->hwnd, &hit, TRUE);
    }
  }
}

// Hides a window: what was under it shows again, and it loses activation and focus.
void hide_window(Window* w) {
  RECT r = window_screen_rect(w);
  // The flag goes first, so that the invalidation below passes over this window and reaches only
  // what remains.
  w->style &= ~WS_VISIBLE;
  focus_forget_window(w);
  invalidate_screen_rect(r);
  // w->rect is already in the parent's client coordinates and needs no translation.
  if (w->parent) InvalidateRect(w->parent->hwnd, &w->rect, TRUE);
  update_video_visibility();
}

void unlink(Window* w) {
  std::vector<Window*>& list = w->parent ? w->parent->children : g_top_levels;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// First pass of a destruction: WM_DESTROY reaches parents before children while all handles still
// work. The destroying flag makes a DestroyWindow call from inside a procedure return FALSE
// instead of starting over.
void send_destroy(Window* w) {
  w->destroying = true;
  send_message(w, WM_DESTROY, 0, 0);
  std::vector<Window*> children = w->children;
  for (Window* child : children) send_destroy(child);
}

// Second pass, children before parents. The child list is copied because each freed child unlinks
// itself from the original.
void free_window(Window* w) {
  std::vector<Window*> children = w->children;
  for (Window* child : children) free_window(child);
  send_message(w, WM_NCDESTROY, 0, 0);
  timer_forget_window(w->hwnd);
  // A window that dies with an update pending must leave the count, or paint_any_pending would
  // stay true.
  if (w->has_update) paint_count_changed(-1);
  unlink(w);
  // The slot is emptied only after WM_NCDESTROY, whose handler still looks the window up by its
  // handle.
  g_windows[(uintptr_t)w->hwnd - kFirstHandle] = nullptr;
  delete w;
}
}  // namespace

Window* window_from_handle(HWND hwnd) {
  uintptr_t value = (uintptr_t)hwnd;
  if (value < kFirstHandle || value - kFirstHandle >= g_windows.size()) return nullptr;
  return g_windows[value - kFirstHandle];
}

const std::vector<Window*>& top_levels() { return g_top_levels; }

void register_system_class(const char* name, WNDPROC proc, HCURSOR cursor, UINT style) {
  if (class_named(name)) return;
  std::unique_ptr<WindowClass> cls(new WindowClass{name, style, proc, NULL, NULL, cursor, NULL, 0});
  g_classes.push_back(std::move(cls));
}

const WindowClass* find_class(const char* name) { return class_named(name); }

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) return 0;
  if (class_named(wc->lpszClassName)) return 0;  // ERROR_CLASS_ALREADY_EXISTS
  std::unique_ptr<WindowClass> cls(new WindowClass{wc->lpszClassName, wc->style, wc->lpfnWndProc, wc->hInstance,
                                                   wc->hIcon, wc->hCursor, wc->hbrBackground, wc->cbWndExtra});
  g_classes.push_back(std::move(cls));
  // The atom only tells success from failure; CreateWindowExA finds classes by name and refuses
  // atoms.
  return (ATOM)(0xC000 + g_classes.size());
}

// Each rect is relative to the parent, so the corners of all ancestors are added: {10,10,30,20}
// inside a parent at 100,50 gives {110,60,130,70}.
RECT window_screen_rect(const Window* w) {
  RECT r = w->rect;
  for (const Window* p = w->parent; p; p = p->parent) {
    r.left += p->rect.left;
    r.right += p->rect.left;
    r.top += p->rect.top;
    r.bottom += p->rect.top;
  }
  return r;
}

// Stricter than IsWindowVisible: a minimized window or ancestor also counts as not shown.
bool window_is_shown(const Window* w) {
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) return false;
  return true;
}

bool window_takes_input(const Window* w) {
  for (; w; w = w->parent)
    if (w->style & WS_DISABLED) return false;
  return true;
}

Window* window_top_level(Window* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

namespace {
bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Window* child_at(Window* w, POINT screen) {
  for (Window* child : w->children) {
    if (!(child->style & WS_VISIBLE) || !contains(window_screen_rect(child), screen)) continue;
    // A disabled child lets the point fall to its parent, and its own children are not searched.
    if (child->style & WS_DISABLED) return w;
    return child_at(child, screen);
  }
  return w;
}
}  // namespace

Window* window_at(POINT screen) {
  // The list runs from the topmost down, so the first window that contains the point is the one
  // seen there.
  for (Window* w : g_top_levels) {
    if (window_is_shown(w) && contains(window_screen_rect(w), screen)) return child_at(w, screen);
  }
  return nullptr;
}

// A filter also matches the descendants of its window. A timer without a window matches only the
// NULL filter.
bool window_matches_filter(HWND filter, HWND hwnd) {
  if (!filter || filter == hwnd) return true;
  return IsChild(filter, hwnd);
}

// Calls the procedure directly, without the queue. The procedure may destroy w, so a caller that
// goes on afterwards has to look the handle up again.
LRESULT send_message(Window* w, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!w || !w->proc) return 0;
  return w->proc(w->hwnd, msg, wparam, lparam);
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  if (!lpClassName || IS_INTRESOURCE(lpClassName)) return NULL;
  WindowClass* cls = class_named(lpClassName);
  if (!cls) return NULL;  // ERROR_CANNOT_FIND_WND_CLASS
  Window* parent = NULL;
  HWND owner = NULL;
  if (dwStyle & WS_CHILD) {
    parent = window_from_handle(hWndParent);
    if (!parent) return NULL;
  } else if (hWndParent) {
    // For a window without WS_CHILD, hWndParent names an owner, not a parent; a child given there
    // is replaced by its top-level window.
    Window* o = window_top_level(window_from_handle(hWndParent));
    owner = o ? o->hwnd : NULL;
  }
  if (!parent && !open_video()) {
    fprintf(stderr, "tintamo: cannot open a window: no display is available\n");
    return NULL;
  }
  // An unowned top-level window is the program's own: the desktop shows its text as the title.
  if (!parent && !owner && lpWindowName && *lpWindowName) drv().video->set_title(lpWindowName);
  if (X == CW_USEDEFAULT) X = Y = 0;
  if (nWidth == CW_USEDEFAULT) nWidth = DRV_SCREEN_WIDTH, nHeight = DRV_SCREEN_HEIGHT;

  Window* w = new Window();
  w->hwnd = (HWND)(kFirstHandle + g_windows.size());
  g_windows.push_back(w);
  w->cls = cls;
  w->proc = cls->proc;
  // WS_VISIBLE is held back so that the creation messages run on a hidden window; ShowWindow at
  // the end sets it, sends WM_SHOWWINDOW and invalidates the window.
  w->style = dwStyle & ~WS_VISIBLE;
  w->ex_style = dwExStyle;
  w->parent = parent;
  w->owner = owner;
  w->rect = RECT{X, Y, X + std::max(nWidth, 0), Y + std::max(nHeight, 0)};
  // For a child the hMenu argument carries the control id that GetDlgItem searches for.
  w->id = parent ? (int)(intptr_t)hMenu : 0;
  w->instance = hInstance;
  w->text = lpWindowName ? lpWindowName : "";
  w->extra.assign(std::max(cls->wnd_extra, 0), 0);
  if (parent) parent->children.push_back(w);  // bottom of the z-order: creation order is tab order
  else g_top_levels.insert(g_top_levels.begin(), w);

  // The fields follow the order of CREATESTRUCTA, with height before width and Y before X. The
  // style is the caller's, WS_VISIBLE included.
  CREATESTRUCTA cs = {lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X, (LONG)dwStyle,
                      lpWindowName, lpClassName, dwExStyle};
  HWND hwnd = w->hwnd;
  // A 0 from WM_NCCREATE or -1 from WM_CREATE refuses the window. The handle is checked first, as
  // the procedure may have destroyed the window already.
  if (!send_message(w, WM_NCCREATE, 0, (LPARAM)&cs) || send_message(w, WM_CREATE, 0, (LPARAM)&cs) == -1) {
    if (window_from_handle(hwnd)) DestroyWindow(hwnd);
    return NULL;
  }
  if (!window_from_handle(hwnd)) return NULL;  // destroyed from inside its creation
  send_message(w, WM_SIZE, 0, MAKELPARAM(nWidth, nHeight));
  send_message(w, WM_MOVE, 0, MAKELPARAM(X, Y));
  if (dwStyle & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  Window* w = window_from_handle(hWnd);
  if (!w || w->destroying) return FALSE;
  // Owned windows go first.
  std::vector<HWND> owned;
  for (Window* t : g_top_levels)
    if (t->owner == hWnd) owned.push_back(t->hwnd);
  // The handles were collected beforehand, since every destruction changes g_top_levels. If one
  // owned window took another with it, the call for the second just returns FALSE.
  for (HWND o : owned) DestroyWindow(o);
  // Hiding comes before WM_DESTROY, so focus and activation have moved on by the time the
  // procedures hear of the end.
  if (w->style & WS_VISIBLE) hide_window(w);
  else focus_forget_window(w);
  if (GetCapture() && (GetCapture() == hWnd || IsChild(hWnd, GetCapture()))) ReleaseCapture();
  send_destroy(w);
  free_window(w);
  update_video_visibility();
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return window_from_handle(hWnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  Window* w = window_from_handle(hWnd);
  if (!w) return FALSE;
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  Window* w = window_from_handle(hWnd);
  if (!w) {
    // A handle unknown here may belong to another copy of the program, which is asked instead. It
    // answers 1 or 0 for the earlier visibility, and a negative answer becomes FALSE.
    int answer = w32_remote_window(W32_REMOTE_SHOW, (DWORD)(uintptr_t)hWnd, nCmdShow);
    return answer > 0;
  }
  BOOL was_visible = (w->style & WS_VISIBLE) != 0;
  bool show = nCmdShow != SW_HIDE;
  bool minimize = nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_SHOWMINNOACTIVE;
  // Only a top-level window is activated, and not when it is minimized or shown by one of the two
  // no-activate commands.
  bool activate = !w->parent && show && !minimize && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE;
  if (!show) {
    if (!was_visible) return FALSE;
    send_message(w, WM_SHOWWINDOW, FALSE, 0);
    hide_window(w);
    return was_visible;
  }
  if (!was_visible) send_message(w, WM_SHOWWINDOW, TRUE, 0);
  bool was_minimized = (w->style & WS_MINIMIZE) != 0;
  // Set before InvalidateRect below, which ignores hidden windows.
  w->style |= WS_VISIBLE;
  if (minimize) w->style |= WS_MINIMIZE;
  else w->style &= ~WS_MINIMIZE;
  if (!was_visible || was_minimized != minimize) InvalidateRect(hWnd, NULL, TRUE);
  if (!w->parent) {
    update_video_visibility();
    if (nCmdShow == SW_RESTORE && drv().video) drv().video->raise();
  }
  if (activate) activate_window(w);
  return was_visible;
}

BOOL WINAPI IsIconic(HWND hWnd) {
  Window* w = window_from_handle(hWnd);
  if (!w) return w32_remote_window(W32_REMOTE_IS_ICONIC, (DWORD)(uintptr_t)hWnd, 0) > 0;
  if (w->style & WS_MINIMIZE) return TRUE;
  // A visible top-level window also counts as iconic while the display's own window is minimized.
  return !w->parent && g_video_open && (w->style & WS_VISIBLE) && drv().video->is_minimized();
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  Window* w = window_from_handle(hWnd);
  if (!w) return w32_remote_window(W32_REMOTE_SET_FOREGROUND, (DWORD)(uintptr_t)hWnd, 0) > 0;
  w = window_top_level(w);
  if (g_video_open) drv().video->raise();
  activate_window(w);
  return TRUE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  Window* w = window_from_handle(hWnd);
  if (!w) return w32_remote_window(W32_REMOTE_ENABLE, (DWORD)(uintptr_t)hWnd, bEnable) > 0;
  BOOL was_disabled = (w->style & WS_DISABLED) != 0;
  if (bEnable && was_disabled) {
    w->style &= ~WS_DISABLED;
    send_message(w, WM_ENABLE, TRUE, 0);
  } else if (!bEnable && !was_disabled) {
    // Sent while the window is still enabled, so a control can drop its mouse capture and pressed
    // look first.
    send_message(w, WM_CANCELMODE, 0, 0);
    w->style |= WS_DISABLED;
    HWND focus = GetFocus();
    // The focus may lie in a descendant, which cannot keep it inside a disabled window.
    if (focus && (focus == hWnd || IsChild(hWnd, focus))) SetFocus(NULL);
    send_message(w, WM_ENABLE, FALSE, 0);
  }
  // The result is the earlier state, not success: TRUE means the window was disabled before the
  // call.
  return was_disabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  Window* w = window_from_handle(hWnd);
  // Looks at the window's own flag only; window_takes_input checks the ancestors too.
  return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  Window* w = window_from_handle(hWnd);
  // Starts at the parent, so a window is not its own child; deeper descendants do count.
  for (w = w ? w->parent : nullptr; w; w = w->parent)
    if (w->hwnd == hWndParent) return TRUE;
  return FALSE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window* w = window_from_handle(hWnd);
  if (!w || !lpRect) return FALSE;
  *lpRect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  Window* w = window_from_handle(hWnd);
  if (!w || !lpRect) return FALSE;
  *lpRect = window_screen_rect(w);
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  Window* w = window_from_handle(hWnd);
  if (!w) return FALSE;
  // Taken before the rect changes, because the uncovered area is the old one.
  RECT old_screen = window_screen_rect(w);
  w->rect = RECT{X, Y, X + std::max(nWidth, 0), Y + std::max(nHeight, 0)};
  if (w->style & WS_VISIBLE) {
    // What the window uncovered shows again; a moved window paints itself anew.
    if (bRepaint) invalidate_screen_rect(old_screen);
    // Runs whatever bRepaint says; that flag governs only the area left behind.
    InvalidateRect(hWnd, NULL, TRUE);
  }
  send_message(w, WM_SIZE, 0, MAKELPARAM(nWidth, nHeight));
  send_message(w, WM_MOVE, 0, MAKELPARAM(X, Y));
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  Window* w = window_from_handle(hWnd);
  if (!w || !lpPoint) return FALSE;
  RECT r = window_screen_rect(w);
  lpPoint->x += r.left;
  lpPoint->y += r.top;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  Window* w = window_from_handle(hWnd);
  if (!w || !lpPoint) return FALSE;
  RECT r = window_screen_rect(w);
  lpPoint->x -= r.left;
  lpPoint->y -= r.top;
  return TRUE;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  Window* w = window_from_handle(hDlg);
  if (!w) return NULL;
  // Searches direct children only; of two with the same id, the one created first is found.
  for (Window* child : w->children)
    if (child->id == nIDDlgItem) return child->hwnd;
  return NULL;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  Window* w = window_from_handle(hWnd);
  return w && w->parent ? w->id : 0;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  Window* w = window_from_handle(hWnd);
  if (!w || !lpString || nMaxCount <= 0) return 0;
  // Goes through WM_GETTEXT, so a window procedure can supply its own text.
  return (int)send_message(w, WM_GETTEXT, nMaxCount, (LPARAM)lpString);
}

