/*
 * Defines the window, screen state and cursors shared across the program, with a string loader and
 * a filter for opened files.
 */
#include "shell/Process.h"

HINSTANCE hInst = NULL;
HWND hWndMain = NULL;

int nScreenState = SCREEN_INTRO_UNPAINTED;
int bBusy = 0;

HCURSOR hCurArrow = NULL;
HCURSOR hCurEdit = NULL;
HCURSOR hCurWait = NULL;
HCURSOR hCurCurrent = NULL;
HBRUSH hbrHollow = NULL;

ButtonRecord StartButton[1] = {{NULL, IDC_START, 344, 420, 96, 46}};

static char szStringSlot[2][512];

// At most 511 characters and the terminating zero: the buffer size counts the zero.
LPSTR LoadStr(WORD wId, int nSlot) {
  // The next call with the same slot overwrites this text, even if a caller still holds the
  // pointer.
  LoadStringA(hInst, wId, szStringSlot[nSlot], sizeof(szStringSlot[nSlot]));
  return szStringSlot[nSlot];
}

HANDLE OnlyDiskFile(HANDLE hFile) {
  if (hFile == INVALID_HANDLE_VALUE || GetFileType(hFile) == FILE_TYPE_DISK) return hFile;
  CloseHandle(hFile);
  return INVALID_HANDLE_VALUE;
}
