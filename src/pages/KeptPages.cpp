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
const UINT IDS_LOST_AT_END = 43;  // follows the failure text in the box before the run ends
BOOL bTold[FAILURE_KINDS];
// The first page that the last StorePages could not store, and GetLastError of its store.
int nUnstoredPage;
DWORD dwUnstoredError;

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

// The text that says why page nPage could not be stored; dwError is GetLastError of its store.
void FailureText(int nPage, DWORD dwError, char* lpszText, size_t cchText) {
  snprintf(lpszText, cchText, LoadStr(FAILURE_TEXT[FailureOf(dwError)], 0), PageFiles[nPage]);
}

void TellFailure(BOOL bTell, int nPage, DWORD dwError) {
  if (nUnstoredPage < 0) {
    nUnstoredPage = nPage;
    dwUnstoredError = dwError;
  }
  StoreFailure failure = FailureOf(dwError);
  if (!bTell || bTold[failure]) return;
  bTold[failure] = TRUE;
  char szText[600];
  FailureText(nPage, dwError, szText, sizeof(szText));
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
  nUnstoredPage = -1;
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

BOOL StorePagesBeforeEnd() {
  while (!StorePages(FALSE)) {
    char szText[1200];
    FailureText(nUnstoredPage, dwUnstoredError, szText, sizeof(szText));
    size_t nLength = strlen(szText);
    snprintf(szText + nLength, sizeof(szText) - nLength, "\n\n%s", LoadStr(IDS_LOST_AT_END, 0));
    int nAnswer = MessageBoxA(hWndMain, szText, LoadStr(5, 1), MB_ICONEXCLAMATION | MB_RETRYCANCEL);
    if (nAnswer != IDRETRY || !IsWindow(hWndMain)) return FALSE;
  }
  return TRUE;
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
