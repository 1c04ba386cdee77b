// Every way of closing the coloring screen stores the page being coloured; closing the intro
// screen writes nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <windows.h>

#include "../../w32/drv/null/null_driver.h"
#include "app_harness.h"
#include "page_builder.h"
#include "pages/PageStore.h"
#include "screen_check.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "ui/ControlPanel.h"

namespace {

struct CloseCase {
  const char* what;
  void (*close)();
};

class CloseTest : public ::testing::TestWithParam<CloseCase> {};
class IntroCloseTest : public ::testing::TestWithParam<CloseCase> {};

const CloseCase kSystemCloses[] = {
    {"WindowManager", [] { null_window_close(); }},
    {"AltF4", [] {
       null_key_down(VK_F4, 0, true);
       null_key_up(VK_F4, true);
     }},
    {"Sigterm", [] { raise(SIGTERM); }},
    {"LogoutSighup", [] { raise(SIGHUP); }},
};
const CloseCase kQuit = {"QuitCommand", [] { PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0); }};

TEST_P(CloseTest, ColoringScreenCloseStoresTheColouring) {
  WorkFolder folder;
  for (int i = 0; i < 6; i++) WriteSyntheticPage(i);
  int nFilled = -1;
  AppScript app;
  app.WaitUntil([] { return nScreenState == 2; })
      .Then([] { null_key_press(VK_RETURN, '\r'); })
      .WaitUntil([] { return nScreenState == 0 && IsWindowEnabled(hWndMain) && PaletteButtons[0].hwnd; })
      .Then([] { null_click(70 + 5, 70 + 5); })
      .WaitUntil([] { return lpDib[PixelOffset(5, 5)] != 225 && IsWindowEnabled(hWndMain); })
      .Then([&] {
        nFilled = lpDib[PixelOffset(5, 5)];
        GetParam().close();
      });
  app.Run();

  Bytes page = ReadBytes("compgam.tn7");
  ASSERT_EQ(page.size(), kPage8FileSize);
  EXPECT_EQ(Get16(page, kBitCount), 8);
  EXPECT_EQ(nFilled, 29);
  EXPECT_EQ(page[1078 + 660 * (459 - 5) + 5], 29);
  EXPECT_EQ(Get16(page, kBlankFlag), 0);
  EXPECT_FALSE(FileExists("compgam.tn7.tmp"));
}

TEST_P(IntroCloseTest, IntroScreenCloseWritesNothing) {
  WorkFolder folder;
  for (int i = 0; i < 6; i++) WriteSyntheticPage(i);
  const Bytes before = ReadBytes("compgam.tn7");
  AppScript app;
  app.WaitUntil([] { return nScreenState == 2; }).Then([] { GetParam().close(); });
  app.Run();
  EXPECT_EQ(ReadBytes("compgam.tn7"), before);
}

std::string CaseName(const ::testing::TestParamInfo<CloseCase>& info) { return info.param.what; }

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(kSystemCloses[0], kSystemCloses[1], kSystemCloses[2],
                                           kSystemCloses[3], kQuit),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Ways, IntroCloseTest, ::testing::ValuesIn(kSystemCloses), CaseName);

}  // namespace
