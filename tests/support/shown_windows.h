// The visible top-level windows of the subset, read from user32's window list.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// One window with its rectangle on the screen.
struct ShownWindow {
  uintptr_t hwnd;
  std::string class_name;
  std::string title;
  int left, top, right, bottom;
};

// Topmost first.
std::vector<ShownWindow> shown_windows();
