// The message check the fill makes after every pixel: PeekMessageA with no window and no filter,
// PM_REMOVE, on an empty queue, with a shown window and its 50 ms timer as in the program. The
// driver is the one TINTAMO_DRIVER names (sdl needs a display).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <windows.h>

#include "drv/drv.h"

namespace {
HWND g_hwnd;

BOOL Drain() {
  MSG msg;
  BOOL bAny = FALSE;
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    DispatchMessageA(&msg);
    bAny = TRUE;
  }
  return bAny;
}

void BM_PeekMessageEmpty(benchmark::State& state) {
  Drain();
  long nFound = 0;
  for (auto _ : state) {
    MSG msg;
    if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&msg);  // the window timer, now and then
      nFound++;
    }
  }
  state.counters["messages_found"] = (double)nFound;
  state.SetLabel(drv().name);
}

bool CreateMainLikeWindow() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "BenchWindow";
  if (!RegisterClassA(&wc)) return false;
  g_hwnd = CreateWindowExA(0, "BenchWindow", "bench", WS_POPUP, 0, 0, 800, 600, NULL, NULL, wc.hInstance, NULL);
  if (!g_hwnd) return false;
  ShowWindow(g_hwnd, SW_SHOW);
  SetTimer(g_hwnd, 1, 50, NULL);
  Drain();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (!CreateMainLikeWindow()) {
    fprintf(stderr, "bench_message: no window (driver %s)\n", drv().name);
    return 1;
  }
  benchmark::RegisterBenchmark("peek_message_empty", BM_PeekMessageEmpty);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DestroyWindow(g_hwnd);
  return 0;
}
