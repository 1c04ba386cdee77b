// The page files: reading an 8-bit or 1-bit page into the page image and writing it back.
#pragma once

#include <windows.h>

#include "pages/PageStore.h"

extern LPCSTR PageFiles[6];
// The band of the strip of titles each page shows.
extern const int TitleRow[6];

int LoadPage(LPCSTR lpszName);
// Writes the page image; 0 when it could not be stored, the cause then in GetLastError.
int SavePage(LPCSTR lpszName);
// The same for a page image held elsewhere.
int SavePageImage(LPCSTR lpszName, const BITMAPFILEHEADER& fh, const PAGEINFO& info, const BYTE* lpPixels);
// Removes the temporary files a cut store left beside the page files: plain files, empty or
// holding the start of a page, never a link, a folder or a FIFO under such a name. Run before
// any store, by the one copy running.
void RemoveStrayTemporaries();
// TRUE while the image holds, whole, the page last read; a failed read clears it.
extern int bPageLoaded;
void ExpandRow1To8(const BYTE* lpSrc, BYTE* lpDst, int nCount);
