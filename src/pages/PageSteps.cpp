#include "pages/PageSteps.h"

#include <string.h>

#include <new>

#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"

namespace {
// A step's runs, one after the other: the count of pixels left unchanged before the run and the
// run's length (each as 7 bits a byte, low bits first, the top bit saying more follow), then the
// colour its pixels had and the colour they took. Offsets run through lpDib in its own order.
struct PageStep {
  BYTE* lpRuns;
  DWORD nBytes;
  WORD wBlankBefore;
  WORD wBlankAfter;
};

struct PageHistory {
  PageStep steps[PAGE_STEPS_KEPT];  // oldest first
  int nSteps;
  int nDone;  // steps[0 .. nDone) are done, the rest undone
};

PageHistory History[PAGE_COUNT];

BYTE Before[PAGE_PIXELS];
WORD wBlankBefore;
int nStepPage = -1;  // the page that BeginPageStep noted; -1 when none

DWORD PutNumber(BYTE* lpOut, DWORD n) {
  DWORD nBytes = 0;
  do {
    BYTE b = n & 0x7F;
    n >>= 7;
    if (lpOut) lpOut[nBytes] = n ? (b | 0x80) : b;
    nBytes++;
  } while (n);
  return nBytes;
}

DWORD GetNumber(const BYTE*& lp) {
  DWORD n = 0;
  for (int nShift = 0;; nShift += 7) {
    BYTE b = *lp++;
    n |= (DWORD)(b & 0x7F) << nShift;
    if (!(b & 0x80)) return n;
  }
}

// The runs in which lpNow differs from lpOld, into lpOut; with lpOut NULL only counted.
DWORD EncodeRuns(const BYTE* lpOld, const BYTE* lpNow, BYTE* lpOut) {
  DWORD nBytes = 0;
  DWORD nRunEnd = 0;
  DWORD nAt = 0;
  while (nAt < PAGE_PIXELS) {
    BYTE old = lpOld[nAt], now = lpNow[nAt];
    if (old == now) {
      nAt++;
      continue;
    }
    DWORD nStart = nAt;
    while (nAt < PAGE_PIXELS && lpOld[nAt] == old && lpNow[nAt] == now) nAt++;
    nBytes += PutNumber(lpOut ? lpOut + nBytes : NULL, nStart - nRunEnd);
    nBytes += PutNumber(lpOut ? lpOut + nBytes : NULL, nAt - nStart);
    if (lpOut) {
      lpOut[nBytes] = old;
      lpOut[nBytes + 1] = now;
    }
    nBytes += 2;
    nRunEnd = nAt;
  }
  return nBytes;
}

// Calls each(offset, length, old, now) for every run of the step until it answers FALSE.
template <typename Each>
BOOL ForEachRun(const PageStep& step, Each each) {
  const BYTE* lp = step.lpRuns;
  const BYTE* lpEnd = lp + step.nBytes;
  DWORD nAt = 0;
  while (lp < lpEnd) {
    nAt += GetNumber(lp);
    DWORD nLength = GetNumber(lp);
    BYTE old = lp[0], now = lp[1];
    lp += 2;
    if (!each(nAt, nLength, old, now)) return FALSE;
    nAt += nLength;
  }
  return TRUE;
}

// Takes the image from the state the step left back to the one before it (bUndo), or on again;
// FALSE, the image unchanged, when it is not in the state the step starts from.
BOOL ApplyStep(const PageStep& step, BOOL bUndo) {
  if (bmfhDib.bfReserved1 != (bUndo ? step.wBlankAfter : step.wBlankBefore)) return FALSE;
  BOOL bInPlace = ForEachRun(step, [&](DWORD nAt, DWORD nLength, BYTE old, BYTE now) {
    BYTE from = bUndo ? now : old;
    for (DWORD i = 0; i < nLength; i++)
      if (lpDib[nAt + i] != from) return FALSE;
    return TRUE;
  });
  if (!bInPlace) return FALSE;
  ForEachRun(step, [&](DWORD nAt, DWORD nLength, BYTE old, BYTE now) {
    memset(lpDib + nAt, bUndo ? old : now, nLength);
    return TRUE;
  });
  bmfhDib.bfReserved1 = bUndo ? step.wBlankBefore : step.wBlankAfter;
  return TRUE;
}

// Frees steps [nFirst, nSteps) of the page.
void DropSteps(PageHistory& page, int nFirst) {
  for (int i = nFirst; i < page.nSteps; i++) delete[] page.steps[i].lpRuns;
  page.nSteps = nFirst;
  if (page.nDone > nFirst) page.nDone = nFirst;
}

BOOL HoldsCurrentPage() { return bPageLoaded && lpDib && nCurrentPage >= 0 && nCurrentPage < PAGE_COUNT; }
}  // namespace

void BeginPageStep() {
  nStepPage = -1;
  if (!HoldsCurrentPage()) return;
  memcpy(Before, lpDib, PAGE_PIXELS);
  wBlankBefore = bmfhDib.bfReserved1;
  nStepPage = nCurrentPage;
}

void CancelPageStep() { nStepPage = -1; }

void EndPageStep() {
  int nPage = nStepPage;
  nStepPage = -1;
  if (nPage < 0 || nPage != nCurrentPage || !HoldsCurrentPage()) return;
  WORD wBlankAfter = bmfhDib.bfReserved1;
  DWORD nBytes = EncodeRuns(Before, lpDib, NULL);
  if (nBytes == 0 && wBlankAfter == wBlankBefore) return;

  PageHistory& page = History[nPage];
  DropSteps(page, page.nDone);
  BYTE* lpRuns = new (std::nothrow) BYTE[nBytes ? nBytes : 1];
  if (!lpRuns) {
    // Without this step the older ones no longer lead to the image.
    DropSteps(page, 0);
    return;
  }
  EncodeRuns(Before, lpDib, lpRuns);
  if (page.nSteps == PAGE_STEPS_KEPT) {
    delete[] page.steps[0].lpRuns;
    memmove(page.steps, page.steps + 1, sizeof(PageStep) * (PAGE_STEPS_KEPT - 1));
    page.nSteps--;
  }
  page.steps[page.nSteps++] = {lpRuns, nBytes, wBlankBefore, wBlankAfter};
  page.nDone = page.nSteps;
}

BOOL UndoPageStep() {
  if (!HoldsCurrentPage()) return FALSE;
  PageHistory& page = History[nCurrentPage];
  if (page.nDone == 0) return FALSE;
  if (!ApplyStep(page.steps[page.nDone - 1], TRUE)) {
    DropSteps(page, 0);
    return FALSE;
  }
  page.nDone--;
  return TRUE;
}

BOOL RedoPageStep() {
  if (!HoldsCurrentPage()) return FALSE;
  PageHistory& page = History[nCurrentPage];
  if (page.nDone == page.nSteps) return FALSE;
  if (!ApplyStep(page.steps[page.nDone], FALSE)) {
    DropSteps(page, 0);
    return FALSE;
  }
  page.nDone++;
  return TRUE;
}
