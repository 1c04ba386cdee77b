/*
 * Finds out whether another copy is running and, if so, brings that copy's window forward. The
 * test is whether the mutex name exists, not who owns it, so ownership is released at once while
 * the handle stays open until the destructor runs.
 */
#include <windows.h>

#include "shell/Diagnostics.h"
#include "shell/Startup.h"

#ifndef W32_SHARED_SECTION
#define W32_SHARED_SECTION __attribute__((section(".shared"), shared))
#endif

// The only word of the section shared by every copy started from this executable.
W32_SHARED_SECTION volatile DWORD hGlobal = 0;

OneInstance::OneInstance() : hMutexOneInstance(NULL) {}

BOOL OneInstance::IsFirst(LPCSTR lpszName) {
  hMutexOneInstance = CreateMutexA(NULL, TRUE, lpszName);
  // Read straight after the create call, since later calls, logging included, can change the last
  // error.
  BOOL AlreadyRunning = GetLastError() == ERROR_ALREADY_EXISTS;
  LogLine("AlreadyRunning %i  hMutexOneInstance %i", AlreadyRunning, (int)(INT_PTR)hMutexOneInstance);

  if (hMutexOneInstance) {
    LogLine("1 NOT NULL hMutexOneInstance %i", (int)(INT_PTR)hMutexOneInstance);
    if (ReleaseMutex(hMutexOneInstance)) LogLine("ReleaseMutex succeeded");
    LogLine("2 NOT NULL hMutexOneInstance %i", (int)(INT_PTR)hMutexOneInstance);
  }

  if (!AlreadyRunning) return TRUE;

  DWORD hOther = hGlobal;
  // Zero means that no window handle is there to bring forward.
  if (hOther == 0) return FALSE;
  HWND hwndOther = (HWND)(UINT_PTR)hOther;
  if (IsIconic(hwndOther)) ShowWindow(hwndOther, SW_RESTORE);
  SetForegroundWindow(hwndOther);
  EnableWindow(hwndOther, TRUE);
  LogLine("hOther %i  hGlobal %i", (int)hOther, (int)hGlobal);
  return FALSE;
}

OneInstance::~OneInstance() {
  // Closing the last handle frees the name for the next start.
  if (!hMutexOneInstance) return;
  LogLine("1 Destr hMutexOneInstance %i", (int)(INT_PTR)hMutexOneInstance);
  if (CloseHandle(hMutexOneInstance)) LogLine("CloseHandle succeeded");
  LogLine("2 Destr hMutexOneInstance %i", (int)(INT_PTR)hMutexOneInstance);
}
