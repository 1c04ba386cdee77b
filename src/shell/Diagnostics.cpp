/*
 * Shows failed assertions in a message box and appends stamped lines to a log file, which is
 * opened only while bLogEnabled is set.
 */
#include "shell/Diagnostics.h"

#include <mmsystem.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "shell/Process.h"

int bLogEnabled = 0;

// The log is switched on for a run by TINTAMO_LOG=1 in the environment.
void InitLogSwitch() {
  char szValue[8];
  DWORD dwLength = GetEnvironmentVariableA("TINTAMO_LOG", szValue, sizeof(szValue));
  // For a value too long, the call returns the size needed, here above 8, and the buffer holds no
  // usable text.
  if (dwLength > 0 && dwLength < sizeof(szValue) && strcmp(szValue, "1") == 0) bLogEnabled = 1;
}

int Assert(LPCSTR lpszExpression, LPCSTR lpszFile, UINT nLine) {
  static const char szFormat[] = "at line %u in file %s: \"%s\": OK to continue.";
  // The first pass only measures, so a long expression or path is not cut.
  int nLength = snprintf(NULL, 0, szFormat, nLine, lpszFile, lpszExpression);
  std::vector<char> text(nLength + 1);
  snprintf(text.data(), text.size(), szFormat, nLine, lpszFile, lpszExpression);

  MessageBeep(0);
  if (MessageBoxA(hWndMain, text.data(), "ASSERTION FAILURE", MB_OKCANCEL | MB_ICONHAND | MB_TASKMODAL) == IDOK)
    return 1;
  return DestroyWindow(hWndMain);
}

int LogLine(LPCSTR lpszFormat, ...) {
  // Tenths of a second: 12345 ms gives 123.
  long nStamp = (long)(LONG)timeGetTime() / 100;
  if (!bLogEnabled) return 1;

  FILE* lpFile = fopen("log.txt", "a+");
  if (!lpFile) return 0;
  fprintf(lpFile, "%ld:  ", nStamp);
  va_list args;
  va_start(args, lpszFormat);
  vfprintf(lpFile, lpszFormat, args);
  va_end(args);
  fputs("\n", lpFile);
  fclose(lpFile);
  return 1;
}
