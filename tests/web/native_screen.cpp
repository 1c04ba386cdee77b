// The coloring screen of the native program on the headless driver after the steps the browser
// tests take: Start, a fill of the window pane of the first page, page down, page up. Writes the
// 800x600 picture as 0x00RRGGBB words (little-endian) to the file given.
#include <stdio.h>

#include <vector>

#include <windows.h>

#include "app_harness.h"
#include "drv/null/null_driver.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "web_steps.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: web_native_screen <output>\n");
    return 2;
  }
  WorkFolder folder;
  CopyPlayPages();
  const char* output = argv[1];
  bool written = false;
  // The fill is done when the page holds the starting colour at the click and the input is back.
  auto settled = [] { return IsWindowEnabled(hWndMain) && !bBusy; };
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { null_click(kWebFillX, kWebFillY); })
      .WaitUntil([settled] { return lpDib[PixelOffset(kWebFillX - 70, kWebFillY - 70)] == kWebFillColor && settled(); })
      .Then([] { null_key_press(VK_NEXT); })
      .WaitUntil([settled] { return nCurrentPage == 1 && settled(); })
      .Then([] { null_key_press(VK_PRIOR); })
      .WaitUntil([settled] { return nCurrentPage == 0 && settled(); })
      .Then([output, &written] {
        std::vector<uint32_t> screen = null_screen();
        FILE* out = fopen(output, "wb");
        written = out && fwrite(screen.data(), 4, screen.size(), out) == screen.size();
        if (out) written = fclose(out) == 0 && written;
      });
  app.Run();
  if (!written) fprintf(stderr, "web_native_screen: %s was not written\n", output);
  return written ? 0 : 1;
}
