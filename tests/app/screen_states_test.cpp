// From the intro screen through Start to the coloring screen, with missing pages, "printer.dta"
// and the input thrown away after a coloring-screen paint.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <windows.h>

#include "app_harness.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "print/PrintOptions.h"
#include "screen_check.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"

namespace {

// The middle of the Start button: its picture is drawn at (344, 420) and is 96 x 46, so half of
// each size is added, giving the point (392, 443).
const int kStartX = 344 + 48;
const int kStartY = 420 + 23;

// Counts the screen pixels that differ from a bitmap resource drawn with its top left at (x0, y0).
// The comparison starts at the bitmap's own top left, so a smaller nWidth and nHeight check just
// that corner of it. The rectangle must lie within the 800-pixel-wide screen, as the index is not
// checked.
int BitmapMismatches(LPCSTR lpszName, int x0, int y0, int nWidth, int nHeight) {
  HBITMAP hbm = LoadBitmapA(hInst, lpszName);
  std::vector<uint32_t> screen = null_screen();
  int nWrong = 0;
  for (int y = 0; y < nHeight; y++)
    for (int x = 0; x < nWidth; x++)
      if ((screen[(y0 + y) * 800 + x0 + x] & 0xFFFFFF) != BitmapPixel(hbm, x, y)) nWrong++;
  DeleteObject(hbm);
  return nWrong;
}

TEST(ScreenStatesTest, IntroThenStartButtonThenColoringScreen) {
  WorkFolder folder;
  WriteSyntheticPages();
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO && StartButton[0].hwnd != NULL; })
      .Then([] {
        // Just 14 x 14 pixels, because the picture checked next begins 14 pixels further right and
        // down, at (230, 134), and covers the panel from there.
        EXPECT_EQ(BitmapMismatches("IntroBackGrd", 216, 120, 14, 14), 0);  // panel corner
        EXPECT_EQ(BitmapMismatches("IntroScr", 230, 134, 332, 212), 0);
        EXPECT_EQ(BitmapMismatches("CopyRight", 235, 354, 320, 55), 0);
        EXPECT_EQ(BitmapMismatches("OKButtonUp", 344, 420, 96, 46), 0);
        EXPECT_TRUE(null_is_shown());
        null_click(kStartX, kStartY);
      })
      .WaitUntil([] { return nScreenState == SCREEN_COLORING && ShowsSyntheticPage(0); })
      .Then([] {
        EXPECT_EQ(StartButton[0].hwnd, (HWND)NULL);
        EXPECT_EQ(TitleMismatches(11), 0);
        EXPECT_EQ(hCurCurrent, hCurEdit);
        EXPECT_EQ(GetFocus(), hWndMain);
        EXPECT_TRUE(IsWindowEnabled(hWndMain));
        EXPECT_EQ(bBusy, 0);
        // A mark in the page's pixels in memory: if Enter loaded the page again, the 42 would be
        // overwritten and the next step would see it.
        lpDib[PixelOffset(5, 5)] = 42;
        null_key_press(VK_RETURN, '\r');  // Enter on the coloring screen starts nothing again
      })
      .Then([] {
        EXPECT_EQ(nScreenState, SCREEN_COLORING);
        EXPECT_EQ(lpDib[PixelOffset(5, 5)], 42);
        EXPECT_EQ(StartButton[0].hwnd, (HWND)NULL);
      });
  app.Run();
  EXPECT_TRUE(null_message_boxes().empty());
}

// A Start that arrives before the first paint goes from 3 straight to 1: no Start button.
TEST(ScreenStatesTest, StartBeforeTheFirstPaintSkipsTheStartButton) {
  WorkFolder folder;
  WriteSyntheticPages();
  AppScript app;
  int nStateAtFirstWait = -1;
  // Runs as the first step, without waiting for the intro, so it records the state that the Enter
  // queued below has already brought about.
  app.Then([&] {
       nStateAtFirstWait = nScreenState;
       EXPECT_EQ(StartButton[0].hwnd, (HWND)NULL);
     })
      .WaitUntil([] { return ShowsSyntheticPage(0); });
  // Queued before Run, so the key is already waiting when the program starts; sent from a step, it
  // could come after the intro's first paint.
  null_key_press(VK_RETURN, '\r');
  app.Run();
  EXPECT_EQ(nStateAtFirstWait, SCREEN_COLORING);
}

TEST(ScreenStatesTest, MissingFirstPageIsReportedAndTheSecondShown) {
  WorkFolder folder;
  // With 1 as the argument page 0 is left out, so the program has to move on to page 1 by itself.
  WriteSyntheticPages(1);
  AppScript app;
  StartColoringScreen(app, [] { return nCurrentPage == 1 && ShowsSyntheticPage(1); })
      .Then([] { EXPECT_EQ(TitleMismatches(13), 0); });
  app.Run();
  // Stops the test before boxes[0] is read from an empty list; the exact count comes last, so a
  // wrong text is still reported when there are too many boxes.
  ASSERT_GE(null_message_boxes().size(), 1u);
  EXPECT_EQ(null_message_boxes()[0].text, "The file compgam.tn7 is missing.");
  EXPECT_EQ(null_message_boxes()[0].caption, "Tintamo");
  EXPECT_EQ(null_message_boxes().size(), 1u);
}

TEST(ScreenStatesTest, AllPagesMissingEndsTheRunAfterSixMessages) {
  WorkFolder folder;
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; }).Then([] { null_key_press(VK_RETURN, '\r'); });
  app.Run();

  const std::vector<NullMessageBox>& boxes = null_message_boxes();
  // Fatal on a mismatch, since the lines below index up to PAGE_COUNT.
  ASSERT_EQ(boxes.size(), PAGE_COUNT + 1u);  // one for each page, then the last word
  for (int i = 0; i < PAGE_COUNT; i++)
    EXPECT_EQ(boxes[i].text, std::string("The file ") + kPageNames[i] + " is missing.");
  EXPECT_EQ(boxes[PAGE_COUNT].text, "All of the Tintamo pages are missing or damaged. The program is unusable.");
  EXPECT_EQ(boxes[PAGE_COUNT].caption, "Tintamo");
  EXPECT_EQ(boxes[PAGE_COUNT].style, (unsigned)MB_OK);
  // Looking for a missing page must not create an empty file in its place.
  for (const char* name : kPageNames) EXPECT_FALSE(FileExists(name)) << name;
}

// One start of the program: the file's bytes beforehand, the option expected in nPrintOption, and
// the bytes expected afterwards. The option is a four-byte number, lowest byte first, so {2, 0, 0,
// 0} gives 2; in the "longer" case the fifth byte is ignored and stays in the file.
struct PrinterFileCase {
  const char* what;
  Bytes before;  // empty: no file
  int nOption;
  Bytes after;
  bool bFolder = false;  // "printer.dta" is a folder: it can be neither opened nor created
};

class PrinterFileTest : public ::testing::TestWithParam<PrinterFileCase> {};

TEST_P(PrinterFileTest, StartReadsOrCreatesPrinterDta) {
  const PrinterFileCase& c = GetParam();
  WorkFolder folder;
  WriteSyntheticPages();
  if (!c.before.empty()) WriteBytes("printer.dta", c.before);
  if (c.bFolder) mkdir("printer.dta", 0755);
  // A value no case expects, so a start that left nPrintOption untouched would fail, even where 0
  // is the right answer.
  nPrintOption = 99;
  AppScript app;
  int nSeen = -1;
  StartColoringScreen(app)
      .Then([&] { nSeen = nPrintOption; });
  app.Run();
  EXPECT_EQ(nSeen, c.nOption);
  // A folder has no bytes to compare; for that case the option falling back to 0 is the whole
  // check.
  if (!c.bFolder) { EXPECT_EQ(ReadBytes("printer.dta"), c.after); }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterFileTest,
    ::testing::Values(PrinterFileCase{"missing", {}, 0, {0, 0, 0, 0}},
                      PrinterFileCase{"alternate2", {2, 0, 0, 0}, 2, {2, 0, 0, 0}},
                      PrinterFileCase{"longer", {1, 0, 0, 0, 5}, 1, {1, 0, 0, 0, 5}},
                      PrinterFileCase{"folder", {}, 0, {}, true}),
    [](const ::testing::TestParamInfo<PrinterFileCase>& info) { return std::string(info.param.what); });

// Keys and clicks queued while the coloring screen is painted are thrown away; a key given after
// the paint acts.
TEST(ScreenStatesTest, InputQueuedDuringAColoringPaintIsDiscarded) {
  WorkFolder folder;
  WriteSyntheticPages();
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); })
      .Then([] {
        // The key and the click are queued first, then UpdateWindow paints at once, inside the
        // call. Left to the message loop, the paint would come after the input, as WM_PAINT is
        // delivered last, and both would take effect.
        null_key_press(VK_NEXT);
        null_click(70 + 5, 70 + 5);  // inside a blank area of page 0
        InvalidateRect(hWndMain, NULL, FALSE);
        UpdateWindow(hWndMain);
      })
      .Then([] {
        EXPECT_EQ(nCurrentPage, 0);
        EXPECT_TRUE(ShowsSyntheticPage(0)) << "the click filled an area";
        EXPECT_EQ(GetFocus(), hWndMain);
        // The same key as before, now with no paint behind it, shows that the page stayed at 0
        // because the input was dropped and not because the key does nothing.
        null_key_press(VK_NEXT);
      })
      .WaitUntil([] { return nCurrentPage == 1 && ShowsSyntheticPage(1); });
  app.Run();
}

}  // namespace
