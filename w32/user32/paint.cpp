// Invalid areas and WM_PAINT, and the device contexts of windows (they draw into the screen).
#include <algorithm>

#include "gdi32/dc.h"
#include "gdi32/screen.h"
#include "user32/queue.h"

namespace {
// Number of windows whose has_update is set: add_update counts one up when the flag rises,
// clear_update and free_window count it down. paint_any_pending reads it without walking the tree.
int g_windows_to_paint = 0;

// Windows here have no frame, so the client area is the whole rect moved to 0,0: {10,20,110,70}
// gives {0,0,100,50}.
RECT client_of(const Window* w) { return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top}; }

// Takes r in w's client coordinates and keeps one bounding rectangle per window: {0,0,10,10}
// joined with {50,50,60,60} becomes {0,0,60,60}, the gap included. The window is counted only when
// has_update rises.
void add_update(Window* w, const RECT& r, bool erase) {
  RECT hit;
  if (!rect_intersect(r, client_of(w), &hit)) return;
  if (!w->has_update) {
    w->update = hit;
    w->has_update = true;
    paint_count_changed(+1);
  } else {
    w->update.left = std::min(w->update.left, hit.left);
    w->update.top = std::min(w->update.top, hit.top);
    w->update.right = std::max(w->update.right, hit.right);
    w->update.bottom = std::max(w->update.bottom, hit.bottom);
  }
  w->erase = w->erase || erase;
  // Without WS_CLIPCHILDREN the parent paints over its children, so they are invalid too.
  if (w->style & WS_CLIPCHILDREN) return;
  for (Window* child : w->children) {
    if (!(child->style & WS_VISIBLE)) continue;
    // A child's rect is relative to its parent: a hit of {20,20,60,60} is {-10,10,30,50} for a
    // child at 30,10. The recursive call clips it to the child's own area.
    RECT local = {hit.left - child->rect.left, hit.top - child->rect.top, hit.right - child->rect.left,
                  hit.bottom - child->rect.top};
    add_update(child, local, erase);
  }
}

void clear_update(Window* w) {
  // Without this return a second clear would lower the count again for the same window.
  if (!w->has_update) return;
  w->has_update = false;
  w->erase = false;
  paint_count_changed(-1);
}

// Parents before children, as the windows lie in the tree.
Window* first_to_paint(Window* w, HWND filter) {
  // A hidden window hides its whole subtree, so its children are not searched either.
  if (!(w->style & WS_VISIBLE)) return nullptr;
  if (w->has_update && window_matches_filter(filter, w->hwnd)) return w;
  for (Window* child : w->children)
    if (Window* found = first_to_paint(child, filter)) return found;
  return nullptr;
}

void window_dc_drawn(Dc* dc, const RECT& surface_rect) { screen_mark(surface_rect); }

// What of the screen a window may draw on: its client area inside all its ancestors, without
// the windows that lie on top of it.
void set_window_clip(Dc* dc, Window* w) {
  RECT screen = window_screen_rect(w);
  dc->origin = POINT{screen.left, screen.top};
  dc->clip = screen;
  dc->excluded.clear();
  if (!window_is_shown(w)) {
    dc->clip = RECT{0, 0, 0, 0};
    return;
  }
  // Each ancestor narrows the clip, and at each level the siblings earlier in the list, which lie
  // on top, are excluded. Top-level windows always give way to those above them, a child only with
  // WS_CLIPSIBLINGS.
  for (Window* a = w; a; a = a->parent) {
    if (a != w) {
      RECT ar = window_screen_rect(a), c;
      if (!rect_intersect(dc->clip, ar, &c)) c = RECT{0, 0, 0, 0};
      dc->clip = c;
    }
    const std::vector<Window*>& siblings = a->parent ? a->parent->children : top_levels();
    if (a->parent && !(a->style & WS_CLIPSIBLINGS)) continue;
    for (Window* s : siblings) {
      if (s == a) break;  // the rest lies below
      if (window_is_shown(s)) dc->excluded.push_back(window_screen_rect(s));
    }
  }
  if (w->style & WS_CLIPCHILDREN) {
    for (Window* child : w->children)
      if (child->style & WS_VISIBLE) dc->excluded.push_back(window_screen_rect(child));
  }
}

// Without a window the DC covers the whole screen. The clip is worked out here once, from the
// window tree as it stands; the handle is given back through ReleaseDC.
HDC make_window_dc(Window* w) {
  Dc* dc = new Dc(DC_WINDOW);
  dc->surface = screen_surface();
  dc->drawn = window_dc_drawn;
  if (w) {
    dc->hwnd = w->hwnd;
    dc->target = w;
    set_window_clip(dc, w);
  } else {
    dc->clip = RECT{0, 0, dc->surface.width, dc->surface.height};
  }
  return (HDC)gdi_add(dc);
}
}  // namespace

void paint_count_changed(int delta) { g_windows_to_paint += delta; }

bool paint_any_pending() { return g_windows_to_paint > 0; }

HWND paint_pending(HWND filter) {
  for (Window* top : top_levels())
    if (Window* w = first_to_paint(top, filter)) return w->hwnd;
  return NULL;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  if (!hWnd) {
    // The same rectangle is taken in the client coordinates of each top-level window in turn.
    for (Window* top : top_levels()) InvalidateRect(top->hwnd, lpRect, bErase);
    return TRUE;
  }
  Window* w = window_from_handle(hWnd);
  if (!w) return FALSE;
  if (!(w->style & WS_VISIBLE)) return TRUE;  // hidden windows collect no invalid area
  add_update(w, lpRect ? *lpRect : client_of(w), bErase != 0);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  Window* w = window_from_handle(hWnd);
  if (!w) return FALSE;
  if (!w->has_update) return TRUE;
  if (!lpRect) {
    clear_update(w);
    return TRUE;
  }
  // One rectangle per window: validating a part that covers it all clears it.
  RECT r = *lpRect;
  // With {0,0,60,60} invalid, validating {0,0,60,30} changes nothing, since the remainder is not
  // tracked.
  if (r.left <= w->update.left && r.top <= w->update.top && r.right >= w->update.right &&
      r.bottom >= w->update.bottom) {
    clear_update(w);
  }
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  Window* w = window_from_handle(hWnd);
  if (!w) return FALSE;
  // Paints this window and its children now, parents first.
  for (int guard = 0; guard < 64; ++guard) {
    Window* next = first_to_paint(w, NULL);
    if (!next) break;
    // The procedure may destroy the window it paints, so the handle is kept and looked up again
    // rather than using the pointer.
    HWND h = next->hwnd;
    send_message(next, WM_PAINT, 0, 0);
    Window* still = window_from_handle(h);
    if (still && still->has_update) clear_update(still);  // a procedure that does not validate
  }
  return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  Window* w = window_from_handle(hWnd);
  if (!w || !lpPaint) return NULL;
  RECT update = w->has_update ? w->update : RECT{0, 0, 0, 0};
  bool erase = w->has_update && w->erase;
  // Cleared before any message goes out, so an area invalidated during the painting counts as a
  // new update.
  clear_update(w);
  HDC hdc = make_window_dc(w);
  Dc* dc = gdi_dc(hdc);
  // With the origin at 100,50 an update of {10,10,20,20} becomes {110,60,120,70} on the screen;
  // drawing is confined to it.
  RECT screen_update = {update.left + dc->origin.x, update.top + dc->origin.y, update.right + dc->origin.x,
                        update.bottom + dc->origin.y};
  RECT c;
  dc->clip = rect_intersect(dc->clip, screen_update, &c) ? c : RECT{0, 0, 0, 0};
  lpPaint->hdc = hdc;
  lpPaint->rcPaint = update;
  lpPaint->fRestore = FALSE;
  lpPaint->fIncUpdate = FALSE;
  // fErase stays TRUE only when the procedure answers 0 to WM_ERASEBKGND, which leaves the
  // background to the painter.
  lpPaint->fErase = erase ? !send_message(w, WM_ERASEBKGND, (WPARAM)hdc, 0) : FALSE;
  return hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
  if (!hWnd) return make_window_dc(nullptr);
  Window* w = window_from_handle(hWnd);
  return w ? make_window_dc(w) : NULL;
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  Dc* dc = gdi_dc(hDC);
  // Only window DCs end here; another kind is left alone and 0 is returned.
  if (!dc || dc->dc_kind != DC_WINDOW) return 0;
  gdi_remove((HGDIOBJ)hDC);
  screen_flush(true);
  return 1;
}

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  Dc* dc = gdi_dc(hDC);
  if (!dc || !lprc) return 0;
  // PatBlt fills with the DC's current brush, so hbr is lent to it for one call. The right and
  // bottom edges are left out: {2,2,5,4} fills 3 by 2 pixels.
  HBRUSH old = dc->brush;
  if (!gdi_object((HGDIOBJ)hbr, GDI_BRUSH)) return 0;
  dc->brush = hbr;
  PatBlt(hDC, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, PATCOPY);
  dc->brush = old;
  return 1;
}
