// The page files: reading an 8-bit or 1-bit page into the page image and writing it back.
#pragma once

#include <windows.h>

extern LPCSTR PageFiles[6];

int LoadPage(LPCSTR lpszName);
int SavePage(LPCSTR lpszName);
// TRUE while the image holds, whole, the page last read; a failed read clears it.
extern int bPageLoaded;
void ExpandRow1To8(const BYTE* lpSrc, BYTE* lpDst, int nCount);
