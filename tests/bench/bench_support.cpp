/*
 * Reads pages into the shared page image and measures copies of it for the benchmarks.
 * PreparePageImage has to succeed before CopyOfPage, which reads lpDib unchecked. The two measures
 * work only on the copy passed in.
 */
#include "bench_support.h"

#include <stdlib.h>

#include "pages/PageFile.h"

std::string PlayFolder() {
  const char* env = getenv("TINTAMO_PLAY");
  // A variable that is set but empty counts as unset.
  return env && *env ? env : TINTAMO_BENCH_PLAY;
}

BOOL PreparePageImage() {
  if (!lpDib && !AllocPageBuffers()) return FALSE;
  return BuildPalette();
}

BOOL LoadPlayPage(int nPage) {
  std::string path = PlayFolder() + "/" + PageFiles[nPage];
  return LoadPage(path.c_str());
}

std::vector<BYTE> CopyOfPage() { return std::vector<BYTE>(lpDib, lpDib + PAGE_PIXELS); }

long OutlineSteps(const std::vector<BYTE>& page) {
  long nSteps = 0;
  for (int r = 0; r < PAGE_HEIGHT; r++) {
    for (int c = 0; c < PAGE_WIDTH; c++) {
      bool bOutline = page[r * PAGE_WIDTH + c] == COLOR_OUTLINE;
      // Looking only right and down counts each pair once.
      if (c + 1 < PAGE_WIDTH && bOutline != (page[r * PAGE_WIDTH + c + 1] == COLOR_OUTLINE)) nSteps++;
      if (r + 1 < PAGE_HEIGHT && bOutline != (page[(r + 1) * PAGE_WIDTH + c] == COLOR_OUTLINE)) nSteps++;
    }
  }
  return nSteps;
}

AreaSeed LargestArea(const std::vector<BYTE>& page) {
  std::vector<bool> seen(PAGE_PIXELS, false);
  std::vector<int> stack;
  AreaSeed best = {0, 0, 0};
  for (int start = 0; start < (int)PAGE_PIXELS; start++) {
    if (seen[start] || page[start] == COLOR_OUTLINE) continue;
    long nSize = 0;
    // Marked when pushed, not when popped, so no pixel is stacked or counted twice.
    seen[start] = true;
    stack.assign(1, start);
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      nSize++;
      int c = p % PAGE_WIDTH, r = p / PAGE_WIDTH;
      // -1 marks a neighbour off the page; the column tests stop p - 1 and p + 1 wrapping into
      // another row.
      int next[4] = {c > 0 ? p - 1 : -1, c + 1 < PAGE_WIDTH ? p + 1 : -1, r > 0 ? p - PAGE_WIDTH : -1,
                     r + 1 < PAGE_HEIGHT ? p + PAGE_WIDTH : -1};
      for (int q : next) {
        if (q >= 0 && !seen[q] && page[q] != COLOR_OUTLINE) {
          seen[q] = true;
          stack.push_back(q);
        }
      }
    }
    // On a tie the first area found stays; an all-outline page leaves size 0. On a 660 x 460 page,
    // start 661 gives (1, 458).
    if (nSize > best.nPixels) {
      // Stored rows run bottom up; the seed is given in picture coordinates.
      best = {start % PAGE_WIDTH, PAGE_HEIGHT - 1 - start / PAGE_WIDTH, nSize};
    }
  }
  return best;
}
