// The Info, About, Printing Options and ending dialogs as the child meets them: where they open,
// what they show, how Enter, Esc and their buttons answer, and that input comes back afterwards.
#include <string.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "coloring_screen.h"
#include "print/PrintOptions.h"
#include "ui/DialogTemplates.h"
#include "shown_windows.h"

namespace {

const char kDialogClass[] = "#32770";
const RECT kBox = {220, 120, 580, 480};  // a 360 x 360 box centred on the screen
const RECT kWholeScreen = {0, 0, 800, 600};
// Every control id of the four dialogs.
const int kControlIds[] = {IDOK, IDC_ABOUT, IDC_PRINT_OPTIONS, IDC_OPTION_DEFAULT, IDC_OPTION_ALTERNATE1,
                           IDC_OPTION_ALTERNATE2, 2500, 2501, 2502, 2503, 2509, 2510, 2519, 2520, 2521};

// The topmost window when it is a dialog box, else null.
HWND TopDialog() {
  std::vector<ShownWindow> windows = shown_windows();
  if (windows.empty() || windows[0].class_name != kDialogClass) return NULL;
  return (HWND)windows[0].hwnd;
}

RECT ScreenRect(HWND hwnd) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return r;
}

// A dialog is on top whose box is `box` within a pixel (the dialog-unit rounding).
bool DialogAt(const RECT& box) {
  HWND hwnd = TopDialog();
  if (!hwnd) return false;
  RECT r = ScreenRect(hwnd);
  return abs(r.left - box.left) <= 1 && abs(r.top - box.top) <= 1 && abs(r.right - box.right) <= 1 &&
         abs(r.bottom - box.bottom) <= 1;
}

// Screen pixels inside `clip` that differ from the named bitmap drawn with its top left at (x, y).
int BitmapMismatches(const char* name, int x, int y, const RECT& clip) {
  HBITMAP hbm = LoadBitmapA(hInst, name);
  if (!hbm) {
    ADD_FAILURE() << "no bitmap " << name;
    return -1;
  }
  BITMAP bm;
  GetObjectA(hbm, sizeof bm, &bm);
  HDC hdc = CreateCompatibleDC(NULL);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  std::vector<uint32_t> screen = null_screen();
  int nWrong = 0;
  for (int by = 0; by < bm.bmHeight; by++)
    for (int bx = 0; bx < bm.bmWidth; bx++) {
      int sx = x + bx, sy = y + by;
      if (sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom) continue;
      COLORREF c = GetPixel(hdc, bx, by);
      uint32_t rgb = (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
      nWrong += (screen[sy * 800 + sx] & 0xFFFFFF) != rgb;
    }
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  DeleteObject(hbm);
  return nWrong;
}

// The control's face shows the named bitmap at its top left, and the control sits within two
// pixels of where it belongs in the box.
void ExpectButton(int nId, const char* bitmap, POINT at, SIZE size) {
  HWND hwnd = GetDlgItem(TopDialog(), nId);
  ASSERT_TRUE(hwnd) << "no control " << nId;
  RECT r = ScreenRect(hwnd);
  RECT box = ScreenRect(TopDialog());
  EXPECT_NEAR(r.left - box.left, at.x, 2) << nId;
  EXPECT_NEAR(r.top - box.top, at.y, 2) << nId;
  EXPECT_NEAR(r.right - r.left, size.cx, 2) << nId;
  EXPECT_NEAR(r.bottom - r.top, size.cy, 2) << nId;
  EXPECT_EQ(BitmapMismatches(bitmap, r.left, r.top, r), 0) << nId << " does not show " << bitmap;
}

// Background pixels of the box outside every control.
int BackgroundMismatches(const char* bitmap, int x, int y, const RECT& area) {
  HWND hwndDialog = TopDialog();
  RECT box = ScreenRect(hwndDialog);
  RECT clip = {box.left + area.left, box.top + area.top, std::min(box.right, box.left + area.right),
               std::min(box.bottom, box.top + area.bottom)};
  for (int nId : kControlIds) {
    HWND child = GetDlgItem(hwndDialog, nId);
    if (!child) continue;
    RECT r = ScreenRect(child);
    if (r.top < clip.bottom && r.bottom > clip.top && r.left < clip.right && r.right > clip.left) {
      ADD_FAILURE() << "the area checked overlaps control " << nId;
      return -1;
    }
  }
  return BitmapMismatches(bitmap, box.left + x, box.top + y, clip);
}

POINT Centre(HWND hwnd) {
  RECT r = ScreenRect(hwnd);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ClickControl(int nId) {
  POINT p = Centre(GetDlgItem(TopDialog(), nId));
  null_click(p.x, p.y);
}

// The coloring screen of layout pages, the Info dialog opened with the I key.
class InfoDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteLayoutPages(1);
    StartColoringScreen(app_);
    OpenInfo();
  }
  void OpenInfo() {
    app_.Then([] { null_key_press('I', 'i'); }).WaitUntil([] { return DialogAt(kBox); });
  }
  // After the last dialog closed: input reaches the main window again, and a click fills.
  void ExpectInputBack() {
    app_.WaitUntil([] { return !TopDialog(); }).Then([] {
      EXPECT_EQ(bBusy, 0);
      EXPECT_TRUE(IsWindowEnabled(hWndMain));
    });
    ClickToFill(app_, kSmall);
  }
  WorkFolder folder_;
  AppScript app_;
};

TEST_F(InfoDialogTest, InfoShowsItsBitmapsAndTakesTheInputAway) {
  app_.Then([] {
    EXPECT_EQ(bBusy, 1);
    EXPECT_FALSE(IsWindowEnabled(hWndMain));
    // The background in the margin left of the buttons, above them and below Done.
    EXPECT_EQ(BackgroundMismatches("IntroBackGrd", 0, 0, {0, 0, 70, 360}), 0);
    EXPECT_EQ(BackgroundMismatches("IntroBackGrd", 0, 0, {70, 0, 300, 64}), 0);
    EXPECT_EQ(BackgroundMismatches("IntroBackGrd", 0, 0, {70, 300, 360, 360}), 0);
    ExpectButton(IDC_ABOUT, "AboutUp", {78, 70}, {208, 46});
    ExpectButton(IDC_PRINT_OPTIONS, "PrintOptUp", {78, 136}, {208, 46});
    ExpectButton(IDOK, "DoneBtnUp", {78, 248}, {208, 46});
    // The picture is under the dialog and out of the pointer's reach: a click there does nothing.
    null_click(kSmall.Centre().x, kSmall.Centre().y);
  });
  app_.Then([] {
    EXPECT_EQ(CountInArea(kSmall, COLOR_BLANK), kSmall.Pixels());
    EXPECT_TRUE(DialogAt(kBox));
    null_key_press(VK_RETURN, '\r');
  });
  ExpectInputBack();
  app_.Run();
}

// Enter, Esc and the Done button each close Info and give the input back.
struct CloseCase {
  const char* what;
  void (*close)();
};
class InfoCloseTest : public testing::TestWithParam<CloseCase> {};

TEST_P(InfoCloseTest, ClosesAndGivesTheInputBack) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { null_key_press('I', 'i'); }).WaitUntil([] { return DialogAt(kBox); }).Then(GetParam().close);
  app.WaitUntil([] { return !TopDialog(); }).Then([] {
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
    EXPECT_EQ(GetFocus(), hWndMain);
  });
  ClickToFill(app, kSmall);
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(Ways, InfoCloseTest,
                         testing::Values(CloseCase{"Enter", [] { null_key_press(VK_RETURN, '\r'); }},
                                         CloseCase{"Esc", [] { null_key_press(VK_ESCAPE, 27); }},
                                         CloseCase{"Done", [] { ClickControl(IDOK); }}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.what); });

// A dialog button shows its down bitmap only while it is held.
TEST_F(InfoDialogTest, ButtonShowsItsDownBitmapWhileHeld) {
  app_.Then([] {
    POINT p = Centre(GetDlgItem(TopDialog(), IDC_ABOUT));
    null_mouse_down(p.x, p.y);
  });
  app_.Then([] {
    ExpectButton(IDC_ABOUT, "AboutDown", {78, 70}, {208, 46});
    ExpectButton(IDOK, "DoneBtnUp", {78, 248}, {208, 46});
    null_mouse_move(10, 10);  // held, but away from the button
  });
  app_.Then([] {
    ExpectButton(IDC_ABOUT, "AboutUp", {78, 70}, {208, 46});
    null_mouse_up(10, 10);  // released outside: no About
  });
  app_.Then([] {
    EXPECT_TRUE(DialogAt(kBox));
    EXPECT_FALSE(GetDlgItem(TopDialog(), 2501)) << "About opened";
    ExpectButton(IDC_ABOUT, "AboutUp", {78, 70}, {208, 46});
    null_key_press(VK_ESCAPE, 27);
  });
  ExpectInputBack();
  app_.Run();
}

// The control's font is Arial bold at 12 points (16 pixels high at 96 pixels per inch), and the
// black ink on the screen is as wide and as high as that font draws the text.
void ExpectTwelvePointBold(HWND control, const char* text) {
  HFONT hReference = CreateFontA(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "arial");
  HFONT hFont = (HFONT)SendMessageA(control, WM_GETFONT, 0, 0);
  ASSERT_TRUE(hFont) << "no font of its own";
  HDC hdc = CreateCompatibleDC(NULL);
  TEXTMETRICA got = {}, want = {};
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  GetTextMetricsA(hdc, &got);
  SelectObject(hdc, hReference);
  GetTextMetricsA(hdc, &want);
  EXPECT_EQ(got.tmWeight, FW_BOLD);
  EXPECT_EQ(got.tmHeight, want.tmHeight);
  EXPECT_EQ(got.tmAveCharWidth, want.tmAveCharWidth);
  // The reference ink: the text drawn in black on white with the reference font.
  SIZE extent = {};
  GetTextExtentPoint32A(hdc, text, (int)strlen(text), &extent);
  HBITMAP hbm = CreateCompatibleBitmap(hdc, extent.cx, extent.cy);
  HGDIOBJ hOldBitmap = SelectObject(hdc, hbm);
  PatBlt(hdc, 0, 0, extent.cx, extent.cy, WHITENESS);
  SetBkMode(hdc, TRANSPARENT);
  TextOutA(hdc, 0, 0, text, (int)strlen(text));
  auto InkBox = [](int width, int height, const std::function<bool(int, int)>& black) {
    RECT box = {width, height, -1, -1};
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        if (black(x, y)) box = {std::min(box.left, (LONG)x), std::min(box.top, (LONG)y),
                                std::max(box.right, (LONG)x), std::max(box.bottom, (LONG)y)};
    return SIZE{box.right - box.left, box.bottom - box.top};
  };
  SIZE reference = InkBox(extent.cx, extent.cy, [hdc](int x, int y) { return (GetPixel(hdc, x, y) & 0xFFFFFF) == 0; });
  RECT r = ScreenRect(control);
  SIZE shown = InkBox(r.right - r.left, r.bottom - r.top,
                      [&r](int x, int y) { return (null_screen_pixel(r.left + x, r.top + y) & 0xFFFFFF) == 0; });
  EXPECT_NEAR(shown.cx, reference.cx, 2) << "the ink is not as wide as 12-point bold draws it";
  EXPECT_NEAR(shown.cy, reference.cy, 1) << "the ink is not as high as 12-point bold draws it";
  SelectObject(hdc, hOldBitmap);
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
  DeleteObject(hReference);
}

// About opens over Info with its own pictures and texts; Esc, Enter or OK closes it back to Info,
// which still holds the input until Done.
TEST_F(InfoDialogTest, AboutClosesBackToInfoWhichKeepsTheInputUntilDone) {
  HWND info = NULL;
  app_.Then([&info] {
    info = TopDialog();
    ClickControl(IDC_ABOUT);
  });
  app_.WaitUntil([&info] { return TopDialog() && TopDialog() != info; }).Then([&info] {
    EXPECT_TRUE(DialogAt(kBox));
    EXPECT_EQ(bBusy, 1);
    EXPECT_FALSE(IsWindowEnabled(info)) << "Info takes input under About";
    // The background and the frame above the icon, left of the text lines and below them.
    EXPECT_EQ(BackgroundMismatches("IntroBackGrd", 0, 0, {0, 0, 360, 20}), 0);
    EXPECT_EQ(BackgroundMismatches("IntroBackGrd", 0, 0, {0, 0, 18, 90}), 0);
    EXPECT_EQ(BackgroundMismatches("AboutTextFrame", 18, 20, {18, 20, 342, 40}), 0);
    EXPECT_EQ(BackgroundMismatches("AboutTextFrame", 18, 20, {18, 270, 342, 285}), 0);
    ExpectButton(IDOK, "OKButtonUp", {128, 300}, {96, 46});
    // The title line is drawn in black over the frame.
    HWND title = GetDlgItem(TopDialog(), 2501);
    ASSERT_TRUE(title);
    RECT r = ScreenRect(title);
    int nBlack = 0;
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++) nBlack += (null_screen_pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(nBlack, 20) << "no title text";
    char text[64] = "";
    GetWindowTextA(title, text, sizeof text);
    EXPECT_STREQ(text, "Tintamo 7: Toys");
    ExpectTwelvePointBold(title, text);
    null_key_press(VK_ESCAPE, 27);
  });
  app_.WaitUntil([&info] { return TopDialog() == info; }).Then([] {
    EXPECT_EQ(bBusy, 1);
    EXPECT_FALSE(IsWindowEnabled(hWndMain));
    ExpectButton(IDC_ABOUT, "AboutUp", {78, 70}, {208, 46});
    ClickControl(IDC_ABOUT);
  });
  app_.WaitUntil([&info] { return TopDialog() && TopDialog() != info; }).Then([] {
    null_key_press(VK_RETURN, '\r');
  });
  app_.WaitUntil([&info] { return TopDialog() == info; }).Then([] { ClickControl(IDC_ABOUT); });
  app_.WaitUntil([&info] { return TopDialog() && TopDialog() != info; }).Then([] { ClickControl(IDOK); });
  app_.WaitUntil([&info] { return TopDialog() == info; }).Then([] {
    EXPECT_EQ(bBusy, 1);
    ClickControl(IDOK);
  });
  ExpectInputBack();
  app_.Run();
}

int Checked(int nId) { return (int)SendDlgItemMessageA(TopDialog(), nId, BM_GETCHECK, 0, 0); }

std::vector<int> CheckedOptions() { return {Checked(IDC_OPTION_DEFAULT), Checked(IDC_OPTION_ALTERNATE1), Checked(IDC_OPTION_ALTERNATE2)}; }

// Printing Options: its pictures, the radio button of the stored choice, OK storing the choice
// and Esc leaving it.
class PrintOptionsTest : public InfoDialogTest {
 protected:
  void OpenOptions() {
    app_.Then([] { ClickControl(IDC_PRINT_OPTIONS); }).WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), IDC_OPTION_DEFAULT); });
  }
};

TEST_F(PrintOptionsTest, FreshFolderOpensWithDefaultAndOkStoresAlternate2) {
  OpenOptions();
  app_.Then([] {
    EXPECT_EQ(ReadBytes("printer.dta"), (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(DialogAt(kBox));
    EXPECT_EQ(bBusy, 1);
    EXPECT_EQ(CheckedOptions(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(BackgroundMismatches("IntroBackGrd", 0, 0, {0, 0, 18, 360}), 0);
    EXPECT_EQ(BackgroundMismatches("AboutTextFrame", 18, 20, {18, 20, 342, 80}), 0);
    // The labels' bitmap right of the radio buttons and below them.
    EXPECT_EQ(BackgroundMismatches("PrintOptions", 54, 82, {54, 82, 302, 104}), 0);
    EXPECT_EQ(BackgroundMismatches("PrintOptions", 54, 82, {54, 200, 302, 215}), 0);
    EXPECT_EQ(BackgroundMismatches("PrintOptions", 54, 82, {292, 82, 302, 215}), 0);
    ExpectButton(IDOK, "OKButtonUp", {128, 300}, {96, 46});
    for (int nId : {IDC_OPTION_DEFAULT, IDC_OPTION_ALTERNATE1, IDC_OPTION_ALTERNATE2}) {
      RECT r = ScreenRect(GetDlgItem(TopDialog(), nId));
      RECT box = ScreenRect(TopDialog());
      EXPECT_NEAR(r.left - box.left, 78, 2) << nId;
      EXPECT_NEAR(r.top - box.top, 106 + 34 * (nId - IDC_OPTION_DEFAULT), 2) << nId;
    }
    ClickControl(IDC_OPTION_ALTERNATE2);
  });
  app_.Then([] {
    EXPECT_EQ(CheckedOptions(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(nPrintOption, 0) << "only OK takes the choice";
    EXPECT_EQ(ReadBytes("printer.dta"), (Bytes{0, 0, 0, 0}));
    ClickControl(IDOK);
  });
  app_.WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), IDC_ABOUT); }).Then([] {
    EXPECT_EQ(nPrintOption, 2);
    EXPECT_EQ(ReadBytes("printer.dta"), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(bBusy, 1) << "Info is still open";
    ClickControl(IDC_PRINT_OPTIONS);
  });
  app_.WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), IDC_OPTION_DEFAULT); }).Then([] {
    EXPECT_EQ(CheckedOptions(), (std::vector<int>{0, 0, 1}));
    null_key_press(VK_ESCAPE, 27);
  });
  app_.WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), IDC_ABOUT); }).Then([] {
    null_key_press(VK_ESCAPE, 27);
  });
  ExpectInputBack();
  app_.Run();
}

TEST_F(PrintOptionsTest, EscKeepsTheChoiceInMemoryAndOnDisk) {
  OpenOptions();
  app_.Then([] { ClickControl(IDC_OPTION_ALTERNATE1); })
      .Then([] {
        EXPECT_EQ(CheckedOptions(), (std::vector<int>{0, 1, 0}));
        null_key_press(VK_ESCAPE, 27);
      })
      .WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), IDC_ABOUT); })
      .Then([] {
        EXPECT_EQ(nPrintOption, 0);
        EXPECT_EQ(ReadBytes("printer.dta"), (Bytes{0, 0, 0, 0}));
        ClickControl(IDC_PRINT_OPTIONS);
      })
      .WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), IDC_OPTION_DEFAULT); })
      .Then([] {
        EXPECT_EQ(CheckedOptions(), (std::vector<int>{1, 0, 0}));
        null_key_press(VK_RETURN, '\r');  // Enter is OK
      })
      .WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), IDC_ABOUT); })
      .Then([] {
        EXPECT_EQ(nPrintOption, 0);
        EXPECT_EQ(ReadBytes("printer.dta"), (Bytes{0, 0, 0, 0}));
        null_key_press(VK_RETURN, '\r');
      });
  ExpectInputBack();
  app_.Run();
}

// What the file held at Start decides the first check mark; OK writes only the first four bytes.
struct StoredCase {
  const char* what;
  Bytes stored;
  int nClick;  // the radio button clicked before OK, 0 for none
  std::vector<int> checked;
  Bytes after;
};
class PrintOptionsFileTest : public testing::TestWithParam<StoredCase> {};

TEST_P(PrintOptionsFileTest, StoredValueChecksItsButtonAndOkOverwritesFourBytes) {
  const StoredCase& c = GetParam();
  WorkFolder folder;
  WriteLayoutPages(1);
  WriteBytes("printer.dta", c.stored);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { null_key_press('I', 'i'); })
      .WaitUntil([] { return DialogAt(kBox); })
      .Then([] { ClickControl(IDC_PRINT_OPTIONS); })
      .WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), IDC_OPTION_DEFAULT); })
      .Then([&c] {
        EXPECT_EQ(CheckedOptions(), c.checked);
        if (c.nClick) ClickControl(c.nClick);
      })
      .Then([] { ClickControl(IDOK); })
      .WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), IDC_ABOUT); })
      .Then([&c] {
        EXPECT_EQ(ReadBytes("printer.dta"), c.after);
        null_key_press(VK_ESCAPE, 27);
      })
      .WaitUntil([] { return !TopDialog(); });
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrintOptionsFileTest,
    testing::Values(StoredCase{"FifthByteKept", {1, 0, 0, 0, 5}, IDC_OPTION_DEFAULT, {0, 1, 0}, {0, 0, 0, 0, 5}},
                    StoredCase{"ValueOfNoButton", {7, 0, 0, 0}, 0, {0, 0, 0}, {7, 0, 0, 0}},
                    StoredCase{"TwoBytes", {2, 0}, IDC_OPTION_ALTERNATE1, {0, 0, 1}, {1, 0, 0, 0}}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.what); });

// The ending screen covers the whole screen; Esc leaves it open, its button ends the run.
TEST(EndingScreenTest, CoversTheScreenIgnoresEscAndItsButtonEndsTheRun) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { null_key_press('Q', 'q'); })
      .WaitUntil([] { return DialogAt(kWholeScreen); })
      .Then([] {
        EXPECT_EQ(bBusy, 1);
        EXPECT_EQ(BackgroundMismatches("EndingScrn", 0, 0, {0, 0, 800, 540}), 0);
        EXPECT_EQ(BackgroundMismatches("EndingScrn", 0, 0, {0, 540, 350, 600}), 0);
        ExpectButton(IDOK, "QuitBtnUpEnd", {354, 544}, {96, 46});
        null_key_press(VK_ESCAPE, 27);
      })
      .Then([] {
        EXPECT_TRUE(DialogAt(kWholeScreen)) << "Esc closed the ending screen";
        EXPECT_EQ(bBusy, 1);
        POINT p = Centre(GetDlgItem(TopDialog(), IDOK));
        null_mouse_down(p.x, p.y);
      })
      .Then([] {
        ExpectButton(IDOK, "QuitBtnDnEnd", {354, 544}, {96, 46});
        POINT p = Centre(GetDlgItem(TopDialog(), IDOK));
        null_mouse_up(p.x, p.y);
      });
  app.Run();
  EXPECT_TRUE(app.EndedByItself()) << "the button did not end the run";
  EXPECT_EQ(bBusy, 0);
  EXPECT_FALSE(IsWindow(hWndMain));
}

// With one switch (scan mode) a click anywhere answers a dialog as Enter does: on its
// background, on one of its buttons or radio buttons (only the switch, never their own press) or
// on the screen around it. In keys mode and off a click on the background does nothing.
enum SwitchDialog { SWITCH_INFO, SWITCH_ABOUT, SWITCH_OPTIONS };
struct SwitchCase {
  const char* what;
  const char* mode;  // tintamo.ini's [Access] Mode
  SwitchDialog dialog;
  POINT click;  // on the screen
  bool answered;
};
const POINT kInfoBackground = {240, 140};  // the box's corner, off every control
const POINT kOnAbout = {400, 214};
const POINT kBesideTheBox = {100, 300};    // the coloring screen the box keeps from input
const POINT kOnAlternate1 = {320, 266};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.what; }
class DialogSwitchTest : public testing::TestWithParam<SwitchCase> {};

bool InfoOnTop() { return TopDialog() && GetDlgItem(TopDialog(), IDC_ABOUT); }
bool OptionsOnTop() { return TopDialog() && GetDlgItem(TopDialog(), IDC_OPTION_DEFAULT); }
bool AboutOnTop() { return TopDialog() && GetDlgItem(TopDialog(), 2501); }

TEST_P(DialogSwitchTest, AClickAnswersAsEnterOnlyInScanMode) {
  const SwitchCase& c = GetParam();
  WorkFolder folder;
  WriteLayoutPages(1);
  std::ofstream("tintamo.ini", std::ios::binary) << c.mode;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { null_key_press('I', 'i'); }).WaitUntil([] { return DialogAt(kBox); });
  if (c.dialog == SWITCH_ABOUT)
    app.Then([] { PostMessageA(TopDialog(), WM_COMMAND, IDC_ABOUT, 0); }).WaitUntil(AboutOnTop);
  if (c.dialog == SWITCH_OPTIONS) {
    app.Then([] { PostMessageA(TopDialog(), WM_COMMAND, IDC_PRINT_OPTIONS, 0); }).WaitUntil(OptionsOnTop);
    // The choice made before, by keys: the second alternative.
    app.Then([] { CheckRadioButton(TopDialog(), IDC_OPTION_DEFAULT, IDC_OPTION_ALTERNATE2, IDC_OPTION_ALTERNATE2); });
  }
  app.Then([&c] { null_click(c.click.x, c.click.y); });
  app.WaitUntil([n = 0]() mutable { return ++n > 5; });  // a few timer ticks for the answer to come
  app.Then([&c] {
    bool bInfoClosed = !TopDialog();
    switch (c.dialog) {
      case SWITCH_INFO:
        EXPECT_EQ(bInfoClosed, c.answered);
        EXPECT_FALSE(AboutOnTop()) << "the click pressed About";
        EXPECT_EQ(bBusy, c.answered ? 0 : 1);
        EXPECT_EQ(IsWindowEnabled(hWndMain), c.answered);
        break;
      case SWITCH_ABOUT:
        EXPECT_EQ(InfoOnTop(), c.answered) << "About is not closed back to Info";
        EXPECT_EQ(AboutOnTop(), !c.answered);
        break;
      case SWITCH_OPTIONS:
        // OK takes the choice made before; the radio button clicked is not checked.
        ASSERT_EQ(InfoOnTop(), c.answered);
        EXPECT_EQ(nPrintOption, c.answered ? 2 : 0);
        EXPECT_EQ(ReadBytes("printer.dta"), (Bytes{(BYTE)(c.answered ? 2 : 0), 0, 0, 0}));
        break;
    }
  });
  // What is left open closes by keys.
  app.Then([] {
    for (int n = 0; n < 3 && TopDialog(); n++) null_key_press(VK_ESCAPE, 27);
  });
  app.WaitUntil([] { return !TopDialog(); });
  app.Run();
}

const char kScan[] = "[Access]\nMode=scan\n";
INSTANTIATE_TEST_SUITE_P(
    Clicks, DialogSwitchTest,
    testing::Values(SwitchCase{"InfoBackground", kScan, SWITCH_INFO, kInfoBackground, true},
                    SwitchCase{"InfoAboutButton", kScan, SWITCH_INFO, kOnAbout, true},
                    SwitchCase{"InfoBesideTheBox", kScan, SWITCH_INFO, kBesideTheBox, true},
                    SwitchCase{"AboutOnItsText", kScan, SWITCH_ABOUT, {400, 230}, true},
                    SwitchCase{"AboutBesideTheBox", kScan, SWITCH_ABOUT, kBesideTheBox, true},
                    SwitchCase{"OptionsOnARadioButton", kScan, SWITCH_OPTIONS, kOnAlternate1, true},
                    SwitchCase{"InfoBackgroundKeys", "[Access]\nMode=keys\n", SWITCH_INFO, kInfoBackground, false},
                    SwitchCase{"InfoBackgroundOff", "", SWITCH_INFO, kInfoBackground, false},
                    SwitchCase{"InfoBesideTheBoxOff", "", SWITCH_INFO, kBesideTheBox, false},
                    SwitchCase{"AboutBackgroundOff", "", SWITCH_ABOUT, {400, 230}, false}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.what); });

// The ending screen in scan mode: a click on its picture ends the run, as Enter does; in keys
// mode the same click leaves it open.
class EndingSwitchTest : public testing::TestWithParam<bool> {};

TEST_P(EndingSwitchTest, AClickOnItsPictureEndsTheRunOnlyInScanMode) {
  const bool bScan = GetParam();
  const char* mode = bScan ? kScan : "[Access]\nMode=keys\n";
  WorkFolder folder;
  WriteLayoutPages(1);
  std::ofstream("tintamo.ini", std::ios::binary) << mode;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { null_key_press('Q', 'q'); })
      .WaitUntil([] { return DialogAt(kWholeScreen); })
      .Then([] { null_click(200, 200); });
  if (!bScan) app.WaitUntil([n = 0]() mutable { return ++n > 5; }).Then([] { EXPECT_TRUE(DialogAt(kWholeScreen)); });
  app.Run();
  EXPECT_EQ(app.EndedByItself(), bScan) << "the click on the ending screen";
  EXPECT_FALSE(IsWindow(hWndMain));
}

INSTANTIATE_TEST_SUITE_P(Modes, EndingSwitchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Scan" : "Keys"; });

}  // namespace
