// Scan mode's switch in the dialogs and message boxes: a click anywhere, on the box, on one of
// its buttons or on a window the box keeps from input, answers as Enter does in the box. A
// button is never pressed by where the pointer happens to rest: a child whose switch is a mouse
// button could not leave a box whose pointer rests on About or on a printing option.
#pragma once

#include <windows.h>

// While it lives, with tintamo.ini's [Access] Mode=scan, the modal loops hand it their clicks.
class DialogSwitch {
 public:
  DialogSwitch();
  ~DialogSwitch();
  DialogSwitch(const DialogSwitch&) = delete;
  DialogSwitch& operator=(const DialogSwitch&) = delete;
};

// WM_SETCURSOR of a window that a dialog or box keeps from input: a click there is the switch in
// the box; TRUE when it was taken.
BOOL DialogSwitchOnDisabled(HWND hwnd, LPARAM lParam);
