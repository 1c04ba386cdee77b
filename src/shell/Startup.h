// Process start-up and shutdown: the single-instance guard, the main window and its class,
// the display mode, the out-of-memory box and the shell bitmaps.
#pragma once

#include <windows.h>

#include "shell/Process.h"

extern volatile DWORD hGlobal;  // main window of the copy that runs, shared between copies
extern int nTimerPeriod;

extern HBITMAP hbmTopBottomBorder;
extern HBITMAP hbmLeftRightBorder;
extern HBITMAP hbmDotPattern;
extern HBITMAP hbmDotPatternShadow;
extern HBITMAP hbmTitles;

// Only one copy of the program runs at a time; a second one raises the first and ends.
class OneInstance {
 public:
  OneInstance();
  virtual ~OneInstance();
  BOOL IsFirst(LPCSTR lpszName);

 private:
  HANDLE hMutexOneInstance;
};

extern OneInstance Guard;

BOOL InitApplication(HINSTANCE hInstance);
BOOL InitInstance(HINSTANCE hInstance, int nCmdShow);
BOOL SetVideoMode();
int RestoreVideoMode();
int NoMemoryHandler(DWORD dwSize);
int CleanUp(HWND hwnd);

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
