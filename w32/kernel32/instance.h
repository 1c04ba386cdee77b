// Calls on a window of another copy of the program. The first copy serves them on a local socket
// in the user's runtime directory; a later copy sends one request and waits for the answer.
#pragma once

#include "w32/types.h"

enum {
  W32_REMOTE_IS_ICONIC = 1,      // answer: nonzero when the window is minimised
  W32_REMOTE_SHOW = 2,           // arg: the show command; answer: ShowWindow's result
  W32_REMOTE_SET_FOREGROUND = 3, // answer: SetForegroundWindow's result
  W32_REMOTE_ENABLE = 4,         // arg: TRUE or FALSE; answer: EnableWindow's result
};

// Client: sends op to the copy that serves, waits for its answer and returns it (>= 0).
// Returns -1 when no copy serves, it does not answer in time, or the caller is the thread that
// started this copy's serving.
int w32_remote_window(int op, DWORD hwnd, int arg);

// Server: from now on requests are answered by handler, which runs on the socket's own thread
// (user32 marshals it to its UI thread). Calling it again replaces the handler; NULL stops serving.
void w32_serve_remote_windows(int (*handler)(int op, DWORD hwnd, int arg));
