#include "pages/PageTurn.h"

#include "pages/KeptPages.h"
#include "pages/PageFile.h"
#include "pages/PageSteps.h"
#include "pages/PageStore.h"
#include "shell/Process.h"


static DRAWTITLEPROC lpfnDrawPageTitle = NULL;
static ENDRUNPROC lpfnEndPageRun = NULL;

void SetPageTurnHandlers(DRAWTITLEPROC lpfnDrawTitle, ENDRUNPROC lpfnEndRun) {
  lpfnDrawPageTitle = lpfnDrawTitle;
  lpfnEndPageRun = lpfnEndRun;
}

int EndRunWithoutPages() {
  MessageBoxA(hWndMain, LoadStr(9, 0), LoadStr(5, 1), MB_OK);
  if (lpfnEndPageRun) lpfnEndPageRun(hWndMain);
  return 0;
}

// Stores the page left and shows the next readable page in the direction nStep (a page that could
// not be stored as it was kept); after one full circle without a readable page the run ends. An
// end of the session while a box of the turn is up has ended the run already.
static int TurnPage(HWND hwnd, int nStep) {
  StorePages(TRUE);
  CancelPageStep();
  for (int nTries = 0;; nTries++) {
    if (!IsWindow(hWndMain)) return 0;
    if (nTries == PAGE_COUNT) return EndRunWithoutPages();
    nCurrentPage = (nCurrentPage + nStep + PAGE_COUNT) % PAGE_COUNT;
    if (LoadKeptPage(nCurrentPage) || LoadPage(PageFiles[nCurrentPage])) break;
  }

  HDC hdcMain = GetDC(hWndMain);
  BlitPage(hdcMain);
  ReleaseDC(hWndMain, hdcMain);

  if (lpfnDrawPageTitle) {
    HDC hdc = GetDC(hwnd);
    lpfnDrawPageTitle(hdc, nCurrentPage);
    ReleaseDC(hwnd, hdc);
  }

  SetFocus(hwnd);
  return 0;
}

int NextPage(HWND hwnd) { return TurnPage(hwnd, 1); }

int PrevPage(HWND hwnd) { return TurnPage(hwnd, -1); }
