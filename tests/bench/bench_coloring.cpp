// The fill and the clear per pixel: the coloring code's own spreads (SpreadFill, SpreadClear with
// a step that asks for nothing), a plain breadth-first pass over the same buffer for comparison,
// the whole FillArea and ClearPage on the null driver with a driven clock (no waits), and the
// machine's memory bandwidth for the bytes the spreads touch.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "bench_support.h"
#include "coloring/ClearPage.h"
#include "coloring/FillArea.h"
#include "coloring/PixelQueue.h"
#include "coloring/Spread.h"
#include "drv/drv.h"
#include "drv/null/clock.h"
#include "pages/PageFile.h"

namespace {
struct Fixture {
  const char* name;
  std::vector<BYTE> page;
  AreaSeed seed;
};
std::vector<Fixture> g_fixtures;

void UsePage(const Fixture& fixture) { memcpy(lpDib, fixture.page.data(), PAGE_PIXELS); }

BOOL NoFrames(BOOL) { return TRUE; }

// A breadth-first fill as it is usually written: coordinates in a plain array, each pixel
// coloured when it is queued. Like the system's, it takes the page's size at run time.
PixelPos g_plainQueue[PIXEL_QUEUE_SIZE];

long PlainFill(BYTE* lpBits, int nWidth, int nHeight, int x, int y, BYTE color) {
  long nHead = 0, nTail = 0;
  auto visit = [&](int nx, int ny) {
    BYTE& pixel = lpBits[nWidth * (nHeight - 1 - ny) + nx];
    if (pixel != COLOR_OUTLINE && pixel != color) {
      pixel = color;
      g_plainQueue[nTail++] = {nx, ny};
    }
  };
  visit(x, y);
  while (nHead < nTail) {
    PixelPos p = g_plainQueue[nHead++];
    if (p.y > 0) visit(p.x, p.y - 1);
    if (p.y + 1 < nHeight) visit(p.x, p.y + 1);
    if (p.x > 0) visit(p.x - 1, p.y);
    if (p.x + 1 < nWidth) visit(p.x + 1, p.y);
  }
  return nTail;
}

long PlainClear(BYTE* lpBits, BYTE* lpMask, int nWidth, int nHeight) {
  memset(lpMask, 0, (size_t)nWidth * nHeight);
  long nHead = 0, nTail = 0;
  auto visit = [&](int nx, int ny) {
    size_t nOffset = nWidth * (nHeight - 1 - ny) + nx;
    if (!lpMask[nOffset]) {
      lpMask[nOffset] = 1;
      if (lpBits[nOffset] != COLOR_OUTLINE) lpBits[nOffset] = COLOR_BLANK;
      g_plainQueue[nTail++] = {nx, ny};
    }
  };
  visit(nWidth / 2, nHeight / 2);
  while (nHead < nTail) {
    PixelPos p = g_plainQueue[nHead++];
    if (p.y > 0) visit(p.x, p.y - 1);
    if (p.y + 1 < nHeight) visit(p.x, p.y + 1);
    if (p.x > 0) visit(p.x - 1, p.y);
    if (p.x + 1 < nWidth) visit(p.x + 1, p.y);
  }
  return nTail;
}

void PerPixel(benchmark::State& state, long nPixels) {
  state.counters["pixels"] = (double)nPixels;
  state.counters["per_pixel"] =
      benchmark::Counter((double)nPixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each round fills the same area with the other of two colours, so no reset is needed.
void BM_SpreadFill(benchmark::State& state, const Fixture* fixture) {
  UsePage(*fixture);
  BYTE color = 1;
  for (auto _ : state) {
    SpreadFill(lpDib, PAGE_WIDTH, PAGE_HEIGHT, fixture->seed.x, fixture->seed.y, color, NoFrames);
    benchmark::ClobberMemory();
    color = color == 1 ? 2 : 1;
  }
  PerPixel(state, fixture->seed.nPixels);
}

void BM_PlainFill(benchmark::State& state, const Fixture* fixture) {
  UsePage(*fixture);
  BYTE color = 1;
  long nFilled = 0;
  for (auto _ : state) {
    nFilled = PlainFill(lpDib, bmiDib.bmiHeader.biWidth, bmiDib.bmiHeader.biHeight, fixture->seed.x, fixture->seed.y, color);
    benchmark::ClobberMemory();
    color = color == 1 ? 2 : 1;
  }
  if (nFilled != fixture->seed.nPixels) state.SkipWithError("the plain fill reached another area");
  PerPixel(state, fixture->seed.nPixels);
}

// ClearPage's work: the mask set to unvisited, then the spread over the whole page.
void BM_SpreadClear(benchmark::State& state, const Fixture* fixture) {
  UsePage(*fixture);
  for (auto _ : state) {
    memset(lpDibClear, MASK_UNVISITED, PAGE_PIXELS);
    SpreadClear(lpDib, lpDibClear, PAGE_WIDTH, PAGE_HEIGHT, NoFrames);
    benchmark::ClobberMemory();
  }
  PerPixel(state, PAGE_PIXELS);
}

void BM_PlainClear(benchmark::State& state, const Fixture* fixture) {
  UsePage(*fixture);
  for (auto _ : state) {
    PlainClear(lpDib, lpDibClear, bmiDib.bmiHeader.biWidth, bmiDib.bmiHeader.biHeight);
    benchmark::ClobberMemory();
  }
  PerPixel(state, PAGE_PIXELS);
}

// The system's functions as the program runs them, with the null driver: a message check after
// every pixel (clear: every frame), frames blitted into the null screen, the clock moved on by
// every read so that the pacing never waits.
void BM_FillArea(benchmark::State& state, const Fixture* fixture) {
  UsePage(*fixture);
  int color = 1;
  for (auto _ : state) {
    FillArea(fixture->seed.x, fixture->seed.y, color);
    color = color == 1 ? 2 : 1;
  }
  PerPixel(state, fixture->seed.nPixels);
}

void BM_ClearPage(benchmark::State& state, const Fixture* fixture) {
  UsePage(*fixture);
  for (auto _ : state) ClearPage();
  PerPixel(state, PAGE_PIXELS);
}

// Read and write of a block far larger than the caches: bytes moved (read + written) per second.
void BM_MemoryBandwidth(benchmark::State& state) {
  const size_t nSize = 256u << 20;
  std::vector<char> from(nSize, 1), to(nSize, 2);
  for (auto _ : state) {
    memcpy(to.data(), from.data(), nSize);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 2 * nSize);
}

bool PrepareFixtures() {
  if (!PreparePageImage()) return false;
  int nWinding = -1;
  long nMostSteps = -1;
  std::vector<BYTE> winding;
  for (int n = 0; n < 6; n++) {
    if (!LoadPlayPage(n)) continue;
    std::vector<BYTE> page = CopyOfPage();
    long nSteps = OutlineSteps(page);
    if (nSteps > nMostSteps) nMostSteps = nSteps, nWinding = n, winding = page;
  }
  if (nWinding < 0) return false;
  fprintf(stderr, "most winding page: %s (%ld outline steps)\n", PageFiles[nWinding], nMostSteps);
  // The page image keeps the headers of the page read last; both fixtures are 660 x 460.
  g_fixtures.push_back({"open", std::vector<BYTE>(PAGE_PIXELS, COLOR_BLANK), {0, 0, 0}});
  g_fixtures.back().seed = {PAGE_WIDTH / 2, PAGE_HEIGHT / 2, (long)PAGE_PIXELS};
  g_fixtures.push_back({"winding", winding, LargestArea(winding)});
  fprintf(stderr, "its largest area: %ld pixels from (%d, %d)\n", g_fixtures.back().seed.nPixels,
          g_fixtures.back().seed.x, g_fixtures.back().seed.y);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  drv_select(drv_null);
  null_clock_set_auto_step(1);
  if (!PrepareFixtures()) {
    fprintf(stderr, "bench_coloring: the pages of %s cannot be read\n", PlayFolder().c_str());
    return 1;
  }
  for (const Fixture& f : g_fixtures) {
    std::string page = f.name;
    benchmark::RegisterBenchmark(("fill_core/" + page).c_str(), BM_SpreadFill, &f);
    benchmark::RegisterBenchmark(("fill_plain/" + page).c_str(), BM_PlainFill, &f);
    benchmark::RegisterBenchmark(("fill_null_driver/" + page).c_str(), BM_FillArea, &f);
    benchmark::RegisterBenchmark(("clear_core/" + page).c_str(), BM_SpreadClear, &f);
    benchmark::RegisterBenchmark(("clear_plain/" + page).c_str(), BM_PlainClear, &f);
    benchmark::RegisterBenchmark(("clear_null_driver/" + page).c_str(), BM_ClearPage, &f);
  }
  benchmark::RegisterBenchmark("memory_bandwidth", BM_MemoryBandwidth)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
