/*
 * Walks user32's list of top-level windows in its own order and copies out the shown ones, so the
 * result outlives the windows.
 */
#include "shown_windows.h"

#include "user32/window.h"

std::vector<ShownWindow> shown_windows() {
  std::vector<ShownWindow> list;
  for (Window* w : top_levels()) {
    if (!window_is_shown(w)) continue;
    list.push_back(ShownWindow{(uintptr_t)w->hwnd, w->cls->name, w->text, w->rect.left, w->rect.top, w->rect.right,
                               w->rect.bottom});
  }
  return list;
}
