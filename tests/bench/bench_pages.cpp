// The page files: LoadPage of a 1-bit page (as shipped) and of an 8-bit page (as stored after
// colouring), SavePage with its temporary file, flush and rename, and a whole page turn
// (NextPage: store, read, blit, title) on the null driver. Runs in a fresh folder under the
// current one, so that the flush goes to the disk the working folder would be on.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <string>

#include "bench_support.h"
#include "drv/drv.h"
#include "pages/PageFile.h"
#include "pages/PageTurn.h"
#include "shell/ScreenPaint.h"
#include "shell/Startup.h"

namespace {
std::string g_folder;

bool CopyFile(const std::string& from, const std::string& to) {
  FILE* in = fopen(from.c_str(), "rb");
  if (!in) return false;
  FILE* out = fopen(to.c_str(), "wb");
  if (!out) {
    fclose(in);
    return false;
  }
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), in)) > 0) fwrite(buffer, 1, n, out);
  fclose(in);
  return fclose(out) == 0;
}

void BM_LoadPage(benchmark::State& state, LPCSTR lpszName) {
  for (auto _ : state) {
    if (!LoadPage(lpszName)) {
      state.SkipWithError("the page cannot be read");
      break;
    }
  }
}

void BM_SavePage(benchmark::State& state) {
  if (!LoadPage(PageFiles[1])) state.SkipWithError("the page cannot be read");
  for (auto _ : state) {
    if (!SavePage(PageFiles[1])) {
      state.SkipWithError("the page cannot be stored");
      break;
    }
  }
}

void BM_NextPage(benchmark::State& state) {
  nCurrentPage = 0;
  if (!LoadPage(PageFiles[0])) state.SkipWithError("the page cannot be read");
  for (auto _ : state) NextPage(hWndMain);
}

bool PrepareFolder() {
  char szTemplate[] = "bench_pages.XXXXXX";
  if (!mkdtemp(szTemplate)) return false;
  char szCwd[4096];
  if (!getcwd(szCwd, sizeof(szCwd))) return false;
  g_folder = std::string(szCwd) + "/" + szTemplate;
  for (LPCSTR lpszName : PageFiles) {
    if (!CopyFile(PlayFolder() + "/" + lpszName, g_folder + "/" + lpszName)) return false;
  }
  if (chdir(g_folder.c_str()) != 0 || !PreparePageImage()) return false;
  // Page 1 stored once, so that it is read back as an 8-bit page.
  return LoadPage(PageFiles[1]) && SavePage(PageFiles[1]);
}

void RemoveFolder() {
  if (chdir("..") != 0) return;
  for (LPCSTR lpszName : PageFiles) unlink((g_folder + "/" + lpszName).c_str());
  rmdir(g_folder.c_str());
}
}  // namespace

int main(int argc, char** argv) {
  drv_select(drv_null);
  if (!PrepareFolder()) {
    fprintf(stderr, "bench_pages: cannot prepare a folder with the pages of %s\n", PlayFolder().c_str());
    return 1;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "BenchPages";
  RegisterClassA(&wc);
  hWndMain = CreateWindowExA(0, "BenchPages", "Tintamo", WS_POPUP, 0, 0, 800, 600, NULL, NULL, wc.hInstance, NULL);
  SetPageTurnHandlers(DrawTitle, CleanUp);

  benchmark::RegisterBenchmark("load_page/1-bit", BM_LoadPage, PageFiles[0]);
  benchmark::RegisterBenchmark("load_page/8-bit", BM_LoadPage, PageFiles[1]);
  benchmark::RegisterBenchmark("save_page", BM_SavePage)->UseRealTime();
  benchmark::RegisterBenchmark("next_page", BM_NextPage)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveFolder();
  return 0;
}
