// One owner-drawn button and the command ids of the buttons: used by the Start button, the control
// panel and the keyboard.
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

const int IDC_QUIT = 1001;
const int IDC_PRINT = 1002;
const int IDC_CLEAR = 1003;
const int IDC_INFO = 1004;
const int IDC_UP = 1005;
const int IDC_DOWN = 1006;
const int IDC_START = 1007;
// Commands of keys alone: no button of the screen has them.
const int IDC_UNDO = 1008;
const int IDC_REDO = 1009;
