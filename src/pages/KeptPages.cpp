#include "pages/KeptPages.h"

#include <stdio.h>
#include <string.h>

#include <new>

#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "shell/Process.h"

int nCurrentPage = 0;

int StoreCurrentPage() {
  if (!bPageLoaded) return 0;
  return SavePage(PageFiles[nCurrentPage]);
}

namespace {
struct KeptPage {
  BITMAPFILEHEADER fh;
  PAGEINFO info;
  BYTE pixels[PAGE_PIXELS];
};

KeptPage* lpKept[6];
BOOL bLost;  // a page that could be neither stored nor kept
BOOL bChanged;

// Why a store failed, each with its text in the string table; each is told once until a store
// works again.
enum StoreFailure { FAILURE_DISK_FULL, FAILURE_READ_ONLY, FAILURE_IN_USE, FAILURE_OTHER, FAILURE_KINDS };
const UINT FAILURE_TEXT[FAILURE_KINDS] = {10, 11, 42, 12};
BOOL bTold[FAILURE_KINDS];

StoreFailure FailureOf(DWORD dwError) {
  switch (dwError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FAILURE_DISK_FULL;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return FAILURE_READ_ONLY;
    case ERROR_SHARING_VIOLATION: return FAILURE_IN_USE;
  }
  return FAILURE_OTHER;
}

// dwError is GetLastError of the failed store of page nPage.
void TellFailure(BOOL bTell, int nPage, DWORD dwError) {
  StoreFailure failure = FailureOf(dwError);
  if (!bTell || bTold[failure]) return;
  bTold[failure] = TRUE;
  char szText[600];
  snprintf(szText, sizeof(szText), LoadStr(FAILURE_TEXT[failure], 0), PageFiles[nPage]);
  MessageBoxA(hWndMain, szText, LoadStr(5, 1), MB_ICONEXCLAMATION | MB_OK);
}

void KeepImage(int nPage) {
  if (!lpKept[nPage]) lpKept[nPage] = new (std::nothrow) KeptPage;
  if (!lpKept[nPage]) {
    bLost = TRUE;
    return;
  }
  lpKept[nPage]->fh = bmfhDib;
  lpKept[nPage]->info = bmiDib;
  memcpy(lpKept[nPage]->pixels, lpDib, PAGE_PIXELS);
}

// Page nPage is stored: it is no longer kept, and a store that fails again is told again.
void Forget(int nPage) {
  delete lpKept[nPage];
  lpKept[nPage] = NULL;
  memset(bTold, 0, sizeof(bTold));
}
}  // namespace

BOOL StorePages(BOOL bTell) {
  BOOL bAllStored = TRUE;
  if (bPageLoaded) {
    if (StoreCurrentPage()) {
      Forget(nCurrentPage);
    } else if (bChanged || lpKept[nCurrentPage]) {
      // Kept before the box: the session may end while it is up, and the image with it.
      DWORD dwError = GetLastError();
      KeepImage(nCurrentPage);
      TellFailure(bTell, nCurrentPage, dwError);
      bAllStored = FALSE;
    }  // else the file still holds what the image shows
    bChanged = FALSE;
  }
  for (int nPage = 0; nPage < 6; nPage++) {
    KeptPage* lpPage = lpKept[nPage];
    if (!lpPage || (bPageLoaded && nPage == nCurrentPage)) continue;
    if (SavePageImage(PageFiles[nPage], lpPage->fh, lpPage->info, lpPage->pixels)) {
      Forget(nPage);
    } else {
      TellFailure(bTell, nPage, GetLastError());
      bAllStored = FALSE;
    }
  }
  return bAllStored;
}

void NotePageChanged() { bChanged = TRUE; }

BOOL LoadKeptPage(int nPage) {
  const KeptPage* lpPage = lpKept[nPage];
  if (!lpPage || !lpDib) return FALSE;
  bmfhDib = lpPage->fh;
  bmiDib = lpPage->info;
  memcpy(lpDib, lpPage->pixels, PAGE_PIXELS);
  bPageLoaded = TRUE;
  return TRUE;
}

BOOL AllPagesStored() {
  if (bLost) return FALSE;
  for (KeptPage* lpPage : lpKept)
    if (lpPage) return FALSE;
  return TRUE;
}

BOOL ColouringUnstored() { return bChanged || !AllPagesStored(); }
