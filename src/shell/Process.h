// The process-wide objects every subsystem may use: the module instance, the main window and its
// screen state, the shared cursors and brush, the string loader and the disk-file check of an open.
#pragma once

#include <windows.h>

#include "shell/ButtonRecord.h"

// The screen the main window covers.
const int SCREEN_WIDTH = 800;
const int SCREEN_HEIGHT = 600;

extern HINSTANCE hInst;
extern HWND hWndMain;

// Which screen the main window shows, one of the SCREEN_ states below.
extern int nScreenState;
const int SCREEN_COLORING = 0;         // the coloring screen, where it stays
const int SCREEN_START_CHOSEN = 1;     // Start chosen: the next paint enters the coloring screen
const int SCREEN_INTRO = 2;            // the intro with its Start button
const int SCREEN_INTRO_UNPAINTED = 3;  // the intro before its first paint
// Nonzero while the Info dialog, the ending screen or a print job runs.
extern int bBusy;

extern HCURSOR hCurArrow;
extern HCURSOR hCurEdit;
extern HCURSOR hCurWait;
extern HCURSOR hCurCurrent;
extern HBRUSH hbrHollow;

// The intro's Start button, pressed by the keyboard too.
extern ButtonRecord StartButton[1];

// String-table text into one of two slots: 0 for a message's text, 1 for its caption.
LPSTR LoadStr(WORD wId, int nSlot);

// A handle that is not a disk file (a FIFO, a device) is closed at once and comes back as
// INVALID_HANDLE_VALUE (HFILE_ERROR): the caller takes it as a file that could not be opened.
HANDLE OnlyDiskFile(HANDLE hFile);
inline HFILE OnlyDiskFile(HFILE hFile) { return (HFILE)(INT_PTR)OnlyDiskFile((HANDLE)(INT_PTR)hFile); }
