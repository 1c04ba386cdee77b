// Turning pages round the ring: the page left is stored, unreadable pages are skipped, and a
// ring without any readable page ends the run.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <windows.h>

#include "app_harness.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "screen_check.h"
#include "shell/MainWnd.h"
#include "shell/ScreenPaint.h"
#include "shell/Startup.h"

namespace {

void Command(int nId) { PostMessageA(hWndMain, WM_COMMAND, nId, 0); }

TEST(PageTurnTest, RingWrapsBothWaysWithTheTitles) {
  WorkFolder folder;
  WriteSyntheticPages();
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(nCurrentPage); });
  app.Then([] { Command(IDC_UP); })
      .WaitUntil([] { return nCurrentPage == 5 && ShowsSyntheticPage(5); })
      .Then([] {
        EXPECT_EQ(TitleMismatches(0), 0);
        EXPECT_EQ(ReadBytes("compgam.tn7").size(), kPage8FileSize);  // the page left was stored
        EXPECT_EQ(GetFocus(), hWndMain);
        Command(IDC_DOWN);
      })
      .WaitUntil([] { return nCurrentPage == 0 && ShowsSyntheticPage(0); })
      .Then([] {
        EXPECT_EQ(TitleMismatches(11), 0);
        Command(IDC_DOWN);
        Command(IDC_DOWN);
        Command(IDC_DOWN);
      })
      .WaitUntil([] { return nCurrentPage == 3 && ShowsSyntheticPage(3); })
      .Then([] { EXPECT_EQ(TitleMismatches(38), 0); });
  app.Run();
  EXPECT_TRUE(null_message_boxes().empty());
}

TEST(PageTurnTest, MissingPageIsSkippedInBothDirections) {
  WorkFolder folder;
  WriteSyntheticPages(0, 2);
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(nCurrentPage); });
  app.Then([] { Command(IDC_DOWN); })
      .WaitUntil([] { return nCurrentPage == 1 && ShowsSyntheticPage(1); })
      .Then([] { Command(IDC_DOWN); })
      .WaitUntil([] { return nCurrentPage == 3 && ShowsSyntheticPage(3); })
      .Then([] {
        ASSERT_EQ(null_message_boxes().size(), 1u);
        EXPECT_EQ(null_message_boxes()[0].text, "The file farmset.tn7 is missing.");
        Command(IDC_UP);
      })
      .WaitUntil([] { return nCurrentPage == 1 && ShowsSyntheticPage(1); })
      .Then([] {
        ASSERT_EQ(null_message_boxes().size(), 2u);
        EXPECT_EQ(null_message_boxes()[1].text, "The file farmset.tn7 is missing.");
      });
  app.Run();
}

TEST(PageTurnTest, ColouringSurvivesATurnAwayAndBack) {
  WorkFolder folder;
  WriteSyntheticPages();
  auto coloured = [](int x, int y) { return x >= 2 && x < 17 && y >= 2 && y < 17 ? 42 : SyntheticColor(0, x, y); };
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(nCurrentPage); });
  app.Then([] {
       for (int y = 2; y < 17; y++)
         for (int x = 2; x < 17; x++) lpDib[PixelOffset(x, y)] = 42;
       bmfhDib.bfReserved1 = 0;
       Command(IDC_DOWN);
     })
      .WaitUntil([] { return nCurrentPage == 1 && ShowsSyntheticPage(1); })
      .Then([] {
        memset(lpDib, 0, PAGE_PIXELS);  // whatever is shown next comes from the file
        Command(IDC_UP);
      })
      .WaitUntil([&] { return nCurrentPage == 0 && PictureMismatches(coloured) == 0; })
      .Then([] { EXPECT_EQ(bmfhDib.bfReserved1, 0); });
  app.Run();
}

// The page left cannot be stored and no other page can be read: after one full circle the run
// ends as it does at start-up when no page can be read.
TEST(PageTurnTest, RingWithoutAnyReadablePageEndsTheRun) {
  WorkFolder folder;
  WriteSyntheticPage(0);
  for (int i = 1; i < 6; i++) WriteBytes(kPageNames[i], Bytes{'B', 'M', 0, 0});
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(nCurrentPage); });
  app.Then([] {
    unlink("compgam.tn7");
    mkdir("compgam.tn7", 0755);  // storing page 0 fails: no rename onto a folder that holds a file
    WriteBytes("compgam.tn7/inside", Bytes{1});
    Command(IDC_DOWN);
  });
  app.Run();

  const std::vector<NullMessageBox>& boxes = null_message_boxes();
  ASSERT_EQ(boxes.size(), PAGE_COUNT + 1u);  // one for each page, then the last word
  for (int i = 0; i < 5; i++) EXPECT_EQ(boxes[i].text, "This is not a Tintamo page.");
  EXPECT_EQ(boxes[5].text, "The file compgam.tn7 is a folder, not a Tintamo page.");
  EXPECT_EQ(boxes[PAGE_COUNT].text, "All of the Tintamo pages are missing or damaged. The program is unusable.");
}

}  // namespace
