// One step of the focus ring as the scan makes it on the window timer (the ring moved from one
// place to the next: the old one taken away, the new one drawn, the buttons it leaves or reaches
// repainted) and one move of the keys, full screen. Run it with the sdl driver on a display (Xvfb). Between two
// steps the benchmark waits out the display's refresh interval (untimed), as the scan's steps
// are far apart: the figures are the step's own work.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <windows.h>

#include <chrono>

#include "bench_support.h"
#include "coloring/Access.h"
#include "drv/drv.h"
#include "drv/video.h"
#include "shell/Process.h"
#include "shell/Settings.h"
#include "shell/Startup.h"
#include "ui/ControlPanel.h"

namespace {

LRESULT CALLBACK PanelWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      BlitPage(hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DRAWITEM: {
      BOOL bDrawn = DrawPanelButton((const DRAWITEMSTRUCT*)lParam);
      AccessDrawOnButton((const DRAWITEMSTRUCT*)lParam);
      return bDrawn;
    }
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

bool OpenColoringScreen() {
  hInst = GetModuleHandleA(NULL);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PanelWndProc;
  wc.hInstance = hInst;
  wc.lpszClassName = "BenchAccess";
  if (!RegisterClassA(&wc)) return false;
  hWndMain = CreateWindowExA(0, "BenchAccess", "Tintamo", WS_POPUP, 0, 0, 800, 600, NULL, NULL, hInst, NULL);
  if (!hWndMain || !PreparePageImage() || !LoadPlayPage(2)) return false;
  if (!SetVideoMode()) fprintf(stderr, "bench_access: SetVideoMode failed, measuring the window as it is\n");
  ShowWindow(hWndMain, SW_SHOW);
  CreateControlPanel(hWndMain);
  Pump();
  nScreenState = SCREEN_COLORING;
  return true;
}

template <typename Work>
void TimeEachStep(benchmark::State& state, Work work) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    Sleep(drv().video->refresh_ms() + 1);
    auto start = Clock::now();
    work();
    Pump();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

// Every call of the timer is a step: groups, rows and areas of the farm page go round.
void BM_ScanStep(benchmark::State& state) {
  Settings.nAccess = ACCESS_SCAN;
  Settings.uScanMs = 0;
  AccessTimer(hWndMain);
  TimeEachStep(state, [] { AccessTimer(hWndMain); });
}

void BM_KeysMove(benchmark::State& state) {
  Settings.nAccess = ACCESS_KEYS;
  AccessRedraw();
  int n = 0;
  TimeEachStep(state, [&] { AccessKeyDown(hWndMain, (n++ & 1) ? VK_LEFT : VK_RIGHT, 0); });
}

}  // namespace

int main(int argc, char** argv) {
  if (!OpenColoringScreen()) {
    fprintf(stderr, "bench_access: no window with a page and its panel (driver %s)\n", drv().name);
    return 1;
  }
  benchmark::RegisterBenchmark("access_scan_step", BM_ScanStep)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("access_keys_move", BM_KeysMove)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RestoreVideoMode();
  DestroyWindow(hWndMain);
  return 0;
}
