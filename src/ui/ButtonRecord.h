// One owner-drawn button: used by the Start button, the control panel and the keyboard.
#pragma once

#include <windows.h>

struct ButtonRecord {
  HWND hwnd;  // null while the button does not exist
  int nId;    // command id
  int x;
  int y;
  int nWidth;
  int nHeight;
};
