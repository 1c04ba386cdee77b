// One animation frame as the fill draws it: BlitPage into the main window's DC and, at the
// release of the DC, the picture presented on the display (full screen through the system's own
// SetVideoMode). Run it with the sdl driver on a display of the size to measure (Xvfb -screen 0
// 1920x1080x24). Between two frames the benchmark waits out the display's refresh interval
// (untimed), so that the present never waits for the refresh: the figures are the work alone.
// Parts: the blit alone (into a memory DC) and the driver's present alone.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <windows.h>

#include <chrono>
#include <vector>

#include "bench_support.h"
#include "drv/drv.h"
#include "drv/video.h"
#include "shell/Startup.h"

namespace {
using Clock = std::chrono::steady_clock;

void WaitOutRefresh() { Sleep(drv().video->refresh_ms() + 1); }

template <typename Work>
void TimeEachFrame(benchmark::State& state, Work work) {
  for (auto _ : state) {
    WaitOutRefresh();
    auto start = Clock::now();
    work();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

void BM_FrameToScreen(benchmark::State& state) {
  TimeEachFrame(state, [] {
    HDC hdc = GetDC(hWndMain);
    BlitPage(hdc);
    ReleaseDC(hWndMain, hdc);
  });
}

void BM_BlitPageOnly(benchmark::State& state) {
  HDC hdcScreen = GetDC(hWndMain);
  HDC hdcMem = CreateCompatibleDC(hdcScreen);
  HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, 800, 600);
  HGDIOBJ hOld = SelectObject(hdcMem, hbm);
  ReleaseDC(hWndMain, hdcScreen);
  for (auto _ : state) {
    BlitPage(hdcMem);
    benchmark::ClobberMemory();
  }
  SelectObject(hdcMem, hOld);
  DeleteObject(hbm);
  DeleteDC(hdcMem);
}

void BM_PresentOnly(benchmark::State& state) {
  // The driver may read the picture again after the benchmark (at the end of full screen).
  static std::vector<uint32_t> picture(DRV_SCREEN_WIDTH * DRV_SCREEN_HEIGHT, 0x00ffc080);
  TimeEachFrame(state, [&] {
    drv().video->present(picture.data(), DRV_SCREEN_WIDTH, 0, 0, DRV_SCREEN_WIDTH, DRV_SCREEN_HEIGHT);
  });
}

LRESULT CALLBACK PlainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool OpenFullScreenPage() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PlainWndProc;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "BenchFrame";
  if (!RegisterClassA(&wc)) return false;
  hWndMain = CreateWindowExA(0, "BenchFrame", "Tintamo", WS_POPUP, 0, 0, 800, 600, NULL, NULL, wc.hInstance, NULL);
  if (!hWndMain) return false;
  if (!SetVideoMode()) fprintf(stderr, "bench_frame: SetVideoMode failed, measuring the window as it is\n");
  ShowWindow(hWndMain, SW_SHOW);
  MSG msg;
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  if (!PreparePageImage() || !LoadPlayPage(0)) return false;
  // A coloured page: every non-outline pixel a fill colour of its own row band.
  for (DWORD i = 0; i < PAGE_PIXELS; i++) {
    if (lpDib[i] != COLOR_OUTLINE) lpDib[i] = (BYTE)(1 + (i / PAGE_WIDTH) % 224);
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (!OpenFullScreenPage()) {
    fprintf(stderr, "bench_frame: no full-screen window with a page (driver %s)\n", drv().name);
    return 1;
  }
  benchmark::RegisterBenchmark("frame_to_screen", BM_FrameToScreen)->UseManualTime()->Iterations(150);
  benchmark::RegisterBenchmark("frame_blit_only", BM_BlitPageOnly);
  benchmark::RegisterBenchmark("frame_present_only", BM_PresentOnly)->UseManualTime()->Iterations(150);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RestoreVideoMode();
  DestroyWindow(hWndMain);
  return 0;
}
