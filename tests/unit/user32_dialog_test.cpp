// Modal dialogs on the headless driver: what they draw (background, statics, radio buttons, a
// hollow brush honoured), keys and clicks inside the modal loop, the owner's enabled state.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

#include "drv/drv.h"
#include "drv/null/null_driver.h"
#include "shown_windows.h"
#include "template_bytes.h"

namespace {

// Runs modal dialogs built from an in-memory template and checks their pixels, messages and
// results. The fixture makes an owner window and the template, and Run blocks in
// DialogBoxIndirectParamA. While the modal loop waits, the driver's idle hook calls RunNextStep,
// which runs the next step of the script that g_script points at; ScriptDlgProc reads its settings
// from that script and records commands in it. A step that lets the loop run has to end the dialog
// or be followed by one that does, or Run has nothing to return on.
const DWORD kRadio = WS_VISIBLE | BS_RADIOBUTTON, kCentred = WS_VISIBLE | SS_CENTER, kIcon = WS_VISIBLE | SS_ICON;
const COLORREF kBackground = RGB(200, 30, 30);
// The same colour as kBackground in the order of a screen pixel, red in the high byte: 200 is 0xc8
// and 30 is 0x1e. A COLORREF keeps red in the low byte, so RGB(200, 30, 30) is 0x1e1ec8 and cannot
// be compared with a pixel directly.
const uint32_t kBackgroundPixel = 0xc81e1e;

// What the dialog procedure does, set by each test.
struct DialogScript {
  bool hollow = true;          // answer WM_CTLCOLOR* with a hollow brush, else leave them to the default
  HFONT staticFont = NULL;     // WM_SETFONT to control 2501 in WM_INITDIALOG
  INT_PTR endInInit = 0;       // EndDialog from WM_INITDIALOG with this result
  std::vector<std::function<void(HWND)>> steps;  // run one by one while the modal loop waits
  // The whole wParam of each WM_COMMAND: control id in the low word, notification code in the high
  // word.
  std::vector<WPARAM> commands;
  // Set in WM_INITDIALOG and kept after the dialog is gone, so that a test can ask IsWindow about
  // it once Run has returned.
  HWND dialog = NULL;
  size_t next = 0;
};
// Must point at a live script whenever the dialog or the idle hook can run. Tests that loop over
// cases point it at a fresh local script each round, so that next and commands start from zero.
DialogScript* g_script;

INT_PTR CALLBACK ScriptDlgProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM /*lparam*/) {
  switch (msg) {
    case WM_INITDIALOG:
      g_script->dialog = hwnd;
      MoveWindow(hwnd, 100, 50, 400, 300, FALSE);
      CheckRadioButton(hwnd, 112, 113, 113);
      if (g_script->staticFont) SendDlgItemMessageA(hwnd, 2501, WM_SETFONT, (WPARAM)g_script->staticFont, FALSE);
      if (g_script->endInInit) EndDialog(hwnd, g_script->endInInit);
      return TRUE;
    case WM_ERASEBKGND: {
      HBRUSH brush = CreateSolidBrush(kBackground);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect((HDC)wparam, &r, brush);
      DeleteObject(brush);
      return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      if (!g_script->hollow) return FALSE;
      SetBkMode((HDC)wparam, TRANSPARENT);
      SetTextColor((HDC)wparam, RGB(0, 0, 0));
      return (INT_PTR)GetStockObject(HOLLOW_BRUSH);
    case WM_COMMAND:
      g_script->commands.push_back(wparam);
      if (wparam == IDOK || wparam == IDCANCEL) EndDialog(hwnd, 100 + wparam);
      return TRUE;
  }
  return FALSE;
}

bool RunNextStep(void*) {
  if (g_script->next >= g_script->steps.size()) return false;
  // The index moves on before the step runs, so a step that makes the loop wait again gets the
  // following step and not itself once more. Steps must not add to the vector, which could move
  // the function being run.
  g_script->steps[g_script->next++](g_script->dialog);
  return true;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drv_select(drv_null);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Owner";
    ASSERT_NE(RegisterClassA(&wc), 0);
    owner_ = CreateWindowExA(0, "Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL, NULL, NULL);
    g_script = &script_;
    null_set_idle_hook(RunNextStep, nullptr);
    // 400 x 300 pixels at 7 x 16 base units; controls at whole pixels where the units allow.
    bytes_.Header(WS_POPUP, 5, 229, 150);
    // The item count of 5 in the header has to match the Item calls. A horizontal unit is 7/4
    // pixel and a vertical one 16/8, so x 8 becomes 14 and width 160 becomes 280, while y 4
    // becomes 8 and height 12 becomes 24. Class 0x0082 is a static and 0x0080 a button.
    bytes_.Item(kCentred, 8, 4, 160, 12, 2501, 0x0082, "Toys");   // (14, 8) 280 x 24
    bytes_.Item(kRadio, 8, 20, 80, 12, 112, 0x0080, "");          // (14, 40) 140 x 24
    bytes_.Item(kRadio, 8, 36, 80, 12, 113, 0x0080, "");          // (14, 72) 140 x 24
    bytes_.Item(WS_VISIBLE | BS_OWNERDRAW, 100, 100, 40, 20, 1, 0x0080, "&OK");
    bytes_.Item(kIcon, 160, 40, 16, 16, 2500, 0x0082, "TNTIcon");
  }
  void TearDown() override {
    // Unhooked first, so that no step can run while the owner is destroyed.
    null_set_idle_hook(nullptr, nullptr);
    DestroyWindow(owner_);
  }
  // Returns what ended the dialog: the value given to EndDialog, or the modal loop's own result.
  // The template bytes are not used up, so a test may call this several times.
  INT_PTR Run() {
    return DialogBoxIndirectParamA(GetModuleHandleA(NULL), (LPCDLGTEMPLATEA)bytes_.Data(), owner_, ScriptDlgProc, 0);
  }
  // Screen rectangle of a control.
  RECT ItemRect(int id) {
    // Goes through g_script and not script_, so it also works for tests with a local script.
    RECT r = {0, 0, 0, 0};
    GetWindowRect(GetDlgItem(g_script->dialog, id), &r);
    return r;
  }
  // How many screen pixels of a rectangle have the colour.
  static int CountPixels(const RECT& r, uint32_t pixel) {
    // Right and bottom are exclusive, so a fully matching 10 x 4 rectangle counts 40.
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++) n += null_screen_pixel(x, y) == pixel;
    return n;
  }
  // Bounds of the dark (text) pixels of a rectangle.
  static RECT Ink(const RECT& r) {
    // Starts inside out, so the first dark pixel sets all four sides. With no dark pixel the width
    // stays negative and the minimum-size checks fail. The right and bottom sides are exclusive:
    // dark pixels at x 120 and 130 give left 120, right 131, width 11.
    RECT ink = {r.right, r.bottom, r.left - 1, r.top - 1};
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++) {
        uint32_t p = null_screen_pixel(x, y);
        // All three channels must be dark. The dialog background has green and blue of 30 but red
        // of 200, so it never counts as ink.
        if (((p >> 16) & 0xff) < 100 && ((p >> 8) & 0xff) < 100 && (p & 0xff) < 100) {
          ink.left = std::min(ink.left, (LONG)x);
          ink.top = std::min(ink.top, (LONG)y);
          ink.right = std::max(ink.right, (LONG)x + 1);
          ink.bottom = std::max(ink.bottom, (LONG)y + 1);
        }
      }
    return ink;
  }
  HWND owner_;
  DialogScript script_;
  TemplateBytes bytes_;
};

TEST_F(DialogTest, ControlsSitWhereTheTemplatePutsThem) {
  script_.steps.push_back([this](HWND) {
    RECT s = ItemRect(2501), r = ItemRect(112);
    EXPECT_EQ(s.left, 114);  // the dialog was moved to (100, 50)
    EXPECT_EQ(s.top, 58);
    EXPECT_EQ(s.right - s.left, 280);
    EXPECT_EQ(s.bottom - s.top, 24);
    EXPECT_EQ(r.left, 114);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right - r.left, 140);
    null_key_press(VK_ESCAPE);
  });
  EXPECT_EQ(Run(), 102);
}

TEST_F(DialogTest, HollowBrushLeavesTheBackgroundUnderStaticsAndRadioButtons) {
  for (bool hollow : {true, false}) {
    SCOPED_TRACE(hollow ? "hollow brush" : "default colours");
    DialogScript script;
    script.hollow = hollow;
    g_script = &script;
    script.steps.push_back([&](HWND) {
      RECT text = ItemRect(2501), radio = ItemRect(112);
      // The strip right of the radio circle and the corners of the static show the background
      // only when the controls draw none of their own.
      RECT beside = {radio.left + 20, radio.top, radio.right, radio.bottom};
      RECT corner = {text.left, text.top, text.left + 10, text.top + 4};
      int expected = hollow ? 10 * 4 : 0;
      EXPECT_EQ(CountPixels(corner, kBackgroundPixel), expected);
      EXPECT_EQ(CountPixels(beside, kBackgroundPixel), hollow ? (beside.right - beside.left) * 24 : 0);
      // The text is drawn in both cases, centred.
      RECT ink = Ink(text);
      EXPECT_GT(ink.right - ink.left, 15);
      EXPECT_NEAR((ink.left + ink.right) / 2.0, (text.left + text.right) / 2.0, 3.0);
      null_key_press(VK_ESCAPE);
    });
    EXPECT_EQ(Run(), 102);
  }
}

TEST_F(DialogTest, RadioButtonShowsItsCheckAsADotInTheCircle) {
  auto centre = [this](int id) {
    RECT r = ItemRect(id);
    // For a control 24 pixels high this is 7 right of and 12 below its corner: (121, 102) for
    // control 112.
    return null_screen_pixel(r.left + 1 + 6, r.top + (r.bottom - r.top - 12) / 2 + 6);  // 12-pixel circle
  };
  script_.steps.push_back([&](HWND hwnd) {
    EXPECT_EQ(centre(113), 0x000000u);  // checked in WM_INITDIALOG
    EXPECT_EQ(centre(112), 0xffffffu);
    // The pixels are checked in the next step, after the loop has run again and could repaint.
    CheckRadioButton(hwnd, 112, 113, 112);
  });
  script_.steps.push_back([&](HWND hwnd) {
    EXPECT_EQ(centre(112), 0x000000u);
    EXPECT_EQ(centre(113), 0xffffffu);
    EXPECT_EQ(SendDlgItemMessageA(hwnd, 112, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageA(hwnd, 113, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    null_key_press(VK_RETURN);
  });
  EXPECT_EQ(Run(), 101);
}

TEST_F(DialogTest, ClickOnARadioButtonTellsTheDialogAndLeavesTheCheckToIt) {
  script_.steps.push_back([this](HWND) {
    RECT r = ItemRect(112);
    // The control starts at (114, 90), so this clicks at (120, 102), inside the circle.
    null_click(r.left + 6, r.top + 12);
  });
  script_.steps.push_back([this](HWND hwnd) {
    // A failed ASSERT leaves only this step; the last step still closes the dialog.
    ASSERT_EQ(script_.commands.size(), 1u);
    EXPECT_EQ(script_.commands[0], (WPARAM)MAKEWPARAM(112, BN_CLICKED));
    // BS_RADIOBUTTON, unlike the automatic style, does not check itself, so 113 keeps the check
    // from WM_INITDIALOG.
    EXPECT_EQ(SendDlgItemMessageA(hwnd, 112, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendDlgItemMessageA(hwnd, 113, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Pressed outside and released outside is no click.
    RECT r = ItemRect(113);
    null_mouse_down(r.left + 6, r.top + 12);
    null_mouse_move(r.right + 40, r.top + 12);
    null_mouse_up(r.right + 40, r.top + 12);
  });
  script_.steps.push_back([this](HWND) {
    // Looked at one step later, when the loop has handled the press and the release. The count is
    // still that of the first click.
    EXPECT_EQ(script_.commands.size(), 1u);
    null_key_press(VK_ESCAPE);
  });
  EXPECT_EQ(Run(), 102);
}

TEST_F(DialogTest, EnterAndEscEndTheDialogAndTheOwnerIsDisabledMeanwhile) {
  struct Case {
    int vk;
    INT_PTR result;
  };
  for (const Case& c : {Case{VK_RETURN, 101}, Case{VK_ESCAPE, 102}}) {
    DialogScript script;
    g_script = &script;
    script.steps.push_back([&](HWND hwnd) {
      EXPECT_FALSE(IsWindowEnabled(owner_));
      EXPECT_TRUE(IsWindowVisible(hwnd));
      null_key_press(c.vk);
    });
    EXPECT_EQ(Run(), c.result);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_FALSE(IsWindow(script.dialog));
    ASSERT_EQ(script.commands.size(), 1u);
    // The template has no Cancel button, yet Esc arrives as a command with IDCANCEL, and Enter as
    // one with IDOK.
    EXPECT_EQ(script.commands[0], (WPARAM)(c.result - 100));
  }
}

TEST_F(DialogTest, EndDialogDuringInitReturnsAtOnceWithoutShowing) {
  script_.endInInit = 42;
  script_.steps.push_back([](HWND) { ADD_FAILURE() << "the modal loop ran"; });
  EXPECT_EQ(Run(), 42);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  // Shows that WM_INITDIALOG did run, so the 42 came from EndDialog and not from a failed
  // creation.
  ASSERT_NE(script_.dialog, (HWND)NULL);
  for (const ShownWindow& w : shown_windows()) EXPECT_NE(w.hwnd, (uintptr_t)script_.dialog);
}

TEST_F(DialogTest, QuitMessageEndsTheDialogAndGivesTheOwnerItsInputBack) {
  script_.steps.push_back([](HWND) { PostQuitMessage(3); });
  // Plain IDOK and not 101: the modal loop ended by itself, without a command reaching the dialog
  // procedure.
  EXPECT_EQ(Run(), IDOK);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_FALSE(IsWindow(script_.dialog));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));  // posted again for the loop outside
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

// The end of a session inside the loop's wait: the owner destroyed (the dialog with it) and the
// quit posted, both while GetMessageA waits.
TEST_F(DialogTest, OwnerDestroyedWhileTheLoopWaitsEndsTheDialogWithNoAnswer) {
  script_.steps.push_back([this](HWND) {
    DestroyWindow(owner_);
    PostQuitMessage(0);
  });
  EXPECT_EQ(Run(), -1);
  EXPECT_FALSE(IsWindow(script_.dialog));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
}

TEST_F(DialogTest, StaticTextIsDrawnInTheFontItIsGiven) {
  for (int height : {0, -20}) {  // 0: the system font
    SCOPED_TRACE(height);
    DialogScript script;
    g_script = &script;
    HFONT font = height ? CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                                      "arial")
                        : NULL;
    script.staticFont = font;
    script.steps.push_back([&](HWND hwnd) {
      HDC hdc = GetDC(hwnd);
      // Without a font the DC keeps its default, the system font, which is what the static should
      // use as well.
      HGDIOBJ old = font ? SelectObject(hdc, font) : NULL;
      SIZE size;
      GetTextExtentPoint32A(hdc, "Toys", 4, &size);
      if (old) SelectObject(hdc, old);
      ReleaseDC(hwnd, hdc);
      RECT ink = Ink(ItemRect(2501));
      // The extent includes the blank space beside the letters, hence the tolerance.
      EXPECT_NEAR(ink.right - ink.left, size.cx, 3);
      EXPECT_LE(ink.bottom - ink.top, size.cy);
      EXPECT_GE(ink.bottom - ink.top, size.cy / 2);
      EXPECT_EQ((HFONT)SendDlgItemMessageA(hwnd, 2501, WM_GETFONT, 0, 0), font);
      null_key_press(VK_ESCAPE);
    });
    EXPECT_EQ(Run(), 102);
    // The static only borrows the font, so it is deleted after Run, when the dialog no longer
    // needs it.
    if (font) DeleteObject(font);
  }
}

TEST_F(DialogTest, IconStaticShowsTheIconResourceAtItsOwnSize) {
  script_.steps.push_back([this](HWND) {
    RECT r = ItemRect(2500);
    // The template's 16 x 16 units would be 28 x 32 pixels, so a width of 32 can only come from
    // the icon.
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(r.bottom - r.top, 32);
    EXPECT_LT(CountPixels(r, kBackgroundPixel), 32 * 32);  // something of the icon shows
    null_key_press(VK_ESCAPE);
  });
  EXPECT_EQ(Run(), 102);
}

TEST_F(DialogTest, UnreadableTemplateIsRefused) {
  TemplateBytes bad;
  bad.Header(WS_POPUP, 1, 100, 100);
  // 0x0099 is not one of the predefined class codes, which run from 0x0080 to 0x0085.
  bad.Item(WS_VISIBLE, 0, 0, 10, 10, 5, 0x0099, "");
  EXPECT_EQ(DialogBoxIndirectParamA(NULL, (LPCDLGTEMPLATEA)bad.Data(), owner_, ScriptDlgProc, 0), -1);
  TemplateBytes unknown;
  unknown.Header(WS_POPUP, 1, 100, 100);
  unknown.ItemFields(WS_VISIBLE, 0, 0, 10, 10, 5);
  // Well formed, but the class name is not registered, so the failure comes from creating the
  // control. The empty title and a zero count of creation data complete the item.
  unknown.Text("NoSuchClass");
  unknown.Text("");
  unknown.Word(0);
  EXPECT_EQ(DialogBoxIndirectParamA(NULL, (LPCDLGTEMPLATEA)unknown.Data(), owner_, ScriptDlgProc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

}  // namespace

// A template's text reaches the control in the ANSI code page of the interface language, with
// '?' for a character the code page lacks, as Windows converts it for an A window.
TEST_F(DialogTest, TemplateTextsComeInTheCodePageOfTheInterfaceLanguage) {
  struct Case {
    LANGID language;
    const char* text;
  } cases[] = {{MAKELANGID(LANG_POLISH, SUBLANG_POLISH_POLAND), "B\xB3\xB9" "d \xE9?"},
               {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), "B??d \xE9?"}};
  for (const Case& c : cases) {
    SetThreadUILanguage(c.language);
    bytes_ = TemplateBytes();
    bytes_.Header(WS_POPUP, 1, 229, 150);
    bytes_.ItemFields(kCentred, 8, 4, 160, 12, 2501);
    bytes_.Word(0xFFFF);
    bytes_.Word(0x0082);
    for (WORD w : {0x42, 0x142, 0x105, 0x64, 0x20, 0xE9, 0x4E2D, 0}) bytes_.Word(w);  // "Błąd é" and a letter of neither
    bytes_.Word(0);
    DialogScript script;
    g_script = &script;
    std::string shown;
    script.steps.push_back([&](HWND) {
      char text[32] = "";
      GetWindowTextA(GetDlgItem(g_script->dialog, 2501), text, sizeof text);
      shown = text;
      null_key_press(VK_ESCAPE);
    });
    EXPECT_EQ(Run(), 102);
    EXPECT_EQ(shown, c.text);
  }
}
