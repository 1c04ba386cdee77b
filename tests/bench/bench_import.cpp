// The import's cleaning of a drawing (CleanInk, as the page tool and the browser program run it)
// on the six pages' own outlines and on a scan-like drawing: grey paper with grain, shapes with
// gaps, hatching of many short strokes and faint lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_files.h"
#include "page_tool.h"

namespace {
const int W = PAGE_WIDTH, H = PAGE_HEIGHT;

GreyPage WholePage() {
  GreyPage page;
  page.grey.assign(size_t(W) * H, 255);
  page.placed.width = W;
  page.placed.height = H;
  return page;
}

// The pages the build made, by name.
std::vector<std::filesystem::path> Pages() {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(TINTAMO_BENCH_PLAY))
    if (entry.path().extension() == ".tn7") pages.push_back(entry.path());
  std::sort(pages.begin(), pages.end());
  return pages;
}

GreyPage PageOutlines(const std::filesystem::path& path) {
  GreyPage page = WholePage();
  PageFile file;
  if (!ReadPage(path.string(), file)) return page;
  for (size_t i = 0; i < file.pixels.size(); i++) page.grey[i] = file.pixels[i] == PAGE_OUTLINE ? 0 : 255;
  return page;
}

GreyPage ScanLike() {
  GreyPage page = WholePage();
  unsigned seed = 12345;
  auto next = [&](int n) { return int((seed = seed * 1103515245u + 12345u) >> 8) % n; };
  for (uint8_t& g : page.grey) g = uint8_t(226 + next(14));
  auto dab = [&](int x, int y, uint8_t grey) {
    if (x >= 0 && y >= 0 && x < W && y < H) page.grey[y * W + x] = std::min(page.grey[y * W + x], grey);
  };
  for (int c = 0; c < 14; c++) {  // rings with a gap
    int cx = 40 + next(W - 80), cy = 40 + next(H - 80), r = 15 + next(40);
    for (double a = 0.3; a < 2 * M_PI; a += 0.5 / r)
      for (int t = 0; t < 2; t++) dab(cx + int((r + t) * cos(a)), cy + int((r + t) * sin(a)), 40);
  }
  for (int s = 0; s < 1500; s++) {  // hatching
    int x = next(W), y = next(H), length = 4 + next(14);
    for (int i = 0; i < length; i++) dab(x + i, y + i / 2, 60);
  }
  for (int f = 0; f < 30; f++) {  // faint lines
    int y = next(H), x = next(W / 2), length = 40 + next(200);
    for (int i = 0; i < length; i++) dab(x + i, y, 180);
  }
  return page;
}

void Clean(benchmark::State& state, const GreyPage& page) {
  for (auto _ : state) {
    InkReport report;
    benchmark::DoNotOptimize(CleanInk(page, report));
  }
}
}  // namespace

int main(int argc, char** argv) {
  for (const auto& path : Pages())
    benchmark::RegisterBenchmark(("BM_CleanInk/" + path.filename().string()).c_str(), Clean, PageOutlines(path))
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CleanInk/scan-like", Clean, ScanLike())->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
