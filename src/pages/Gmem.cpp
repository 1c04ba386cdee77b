// The page memory: the page pixels and the two work buffers, as locked global blocks.
#include "pages/PageStore.h"
#include "shell/Diagnostics.h"

static MEMORYHANDLER lpfnMemoryHandler = NULL;

// Returns the handler it replaces, so that a caller can put it back later.
MEMORYHANDLER SetMemoryHandler(MEMORYHANDLER lpfnHandler) {
  MEMORYHANDLER lpfnPrevious = lpfnMemoryHandler;
  lpfnMemoryHandler = lpfnHandler;
  return lpfnPrevious;
}

MEMORYHANDLER GetMemoryHandler() { return lpfnMemoryHandler; }

// All three buffers or none: a failure frees the ones already allocated and returns 0.
int AllocPageBuffers() {
  lpDib = (BYTE*)AllocLocked(PAGE_PIXELS);
  if (!lpDib) {
    Assert("lpDib", "Gmem", 20);
    FreePageBuffers();
    return 0;
  }
  lpDibClear = (BYTE*)AllocLocked(PAGE_PIXELS);
  if (!lpDibClear) {
    Assert("lpDibClear", "Gmem", 26);
    FreePageBuffers();
    return 0;
  }
  lpDibPrint = (BYTE*)AllocLocked(PRINT_PIXELS);
  if (!lpDibPrint) {
    Assert("lpDibPrint", "Gmem", 31);
    FreePageBuffers();
    return 0;
  }
  return 1;
}

void FreePageBuffers() {
  FreeLocked(lpDib);
  // NULL is what tells PassOneMessage and LoadPage that the page memory is gone.
  lpDib = NULL;
  FreeLocked(lpDibClear);
  lpDibClear = NULL;
  FreeLocked(lpDibPrint);
  lpDibPrint = NULL;
}

void* AllocLocked(DWORD dwSize) {
  // Set while the handler runs, so that an allocation made by the handler itself fails at once
  // instead of calling it again.
  static BOOL bInHandler = FALSE;
  for (;;) {
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, dwSize);
    void* lpBlock = hMem ? GlobalLock(hMem) : NULL;
    if (lpBlock) return lpBlock;
    if (hMem) GlobalFree(hMem);

    MEMORYHANDLER lpfnHandler = GetMemoryHandler();
    if (!lpfnHandler || bInHandler) return NULL;
    bInHandler = TRUE;
    int nRetry = lpfnHandler(dwSize);
    bInHandler = FALSE;
    // A nonzero answer means try again; the loop ends only with a block, or when the handler gives
    // up.
    if (!nRetry) return NULL;
  }
}

void FreeLocked(void* lpBlock) {
  if (!lpBlock) return;
  // The handle is found again from the pointer, so callers keep only the pointer.
  HGLOBAL hMem = GlobalHandle(lpBlock);
  if (!hMem) return;
  GlobalUnlock(hMem);
  GlobalFree(hMem);
}
