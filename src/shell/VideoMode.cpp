/*
 * Switches the display to the program's size at 16 bits per pixel through DirectDraw, and back
 * again; both functions share lpDD, and hWndMain must exist first.
 */
#include <windows.h>
#include <ddraw.h>

#include "shell/Diagnostics.h"
#include "shell/Startup.h"

static LPDIRECTDRAW lpDD = NULL;

BOOL SetVideoMode() {
  if (DirectDrawCreate(NULL, &lpDD, NULL) != DD_OK) {
    lpDD = NULL;
    LogLine("DirectDrawCreateEx");
    return FALSE;
  }
  if (lpDD->SetCooperativeLevel(hWndMain, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK) {
    LogLine("SetCooperativeLevel");
    return FALSE;
  }
  if (lpDD->SetDisplayMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16) != DD_OK) {
    LogLine("SetDisplayMode");
    return FALSE;
  }
  return TRUE;
}

int RestoreVideoMode() {
  // NULL after a failed creation or an earlier restore, so a repeated call does nothing.
  if (lpDD) {
    lpDD->RestoreDisplayMode();
    lpDD->Release();
    lpDD = NULL;
  }
  return 0;
}
