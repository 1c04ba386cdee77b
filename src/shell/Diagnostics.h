// The assertion box and the diagnostic log "log.txt".
#pragma once

#include <windows.h>

extern int bLogEnabled;

int Assert(LPCSTR lpszExpression, LPCSTR lpszFile, UINT nLine);
// printf-style format with %i and %s; a text built beforehand goes in as LogLine("%s", text).
int LogLine(LPCSTR lpszFormat, ...);
void InitLogSwitch();
