// MessageBoxA shown as a dialog of the program's own on the headless driver: the keys that answer
// each set of buttons, the owner kept from input while its messages still run, where the box,
// its icon and its wrapped text are drawn.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_driver.h"
#include "shown_windows.h"

namespace {

std::vector<std::function<void()>> g_steps;
size_t g_next = 0;
int g_timers = 0, g_paints = 0, g_clicks = 0;

bool RunNextStep(void*) {
  if (g_next >= g_steps.size()) return false;
  g_steps[g_next++]();
  return true;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_TIMER:
      g_timers++;
      return 0;
    case WM_LBUTTONDOWN:
      g_clicks++;
      return 0;
    case WM_PAINT: {
      g_paints++;
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drv_select(drv_null);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "Owner";
    ASSERT_NE(RegisterClassA(&wc), 0);
    owner_ = CreateWindowExA(0, "Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL, NULL, NULL);
    SetFocus(owner_);
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    null_show_boxes(true);
    null_set_idle_hook(RunNextStep, nullptr);
  }
  void TearDown() override {
    null_set_idle_hook(nullptr, nullptr);
    null_show_boxes(false);
    DestroyWindow(owner_);
  }
  // Shows a box while the steps run, one each time its loop waits.
  int Show(const char* text, UINT type, std::vector<std::function<void()>> steps) {
    g_steps = std::move(steps);
    g_next = 0;
    return MessageBoxA(owner_, text, "Tintamo", type);
  }
  HWND owner_;
};

bool FindBox(ShownWindow* box) {
  for (const ShownWindow& w : shown_windows())
    if (w.class_name == "#32770") {
      *box = w;
      return true;
    }
  return false;
}

std::function<void()> Keys(std::vector<int> keys) {
  return [keys] {
    for (int vk : keys) null_key_press(vk, vk == VK_RETURN ? '\r' : vk == VK_SPACE ? ' ' : vk == VK_ESCAPE ? 27 : 0);
  };
}

TEST_F(MessageBoxTest, KeysAnswerAsWindowsDoes) {
  struct Case {
    UINT type;
    std::vector<int> keys;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, {VK_RETURN}, IDOK},
      {MB_OK, {VK_SPACE}, IDOK},
      {MB_OK, {VK_ESCAPE}, IDOK},  // the only OK takes Esc
      {MB_OKCANCEL | MB_ICONHAND | MB_TASKMODAL, {VK_RETURN}, IDOK},
      {MB_OKCANCEL | MB_ICONHAND | MB_TASKMODAL, {VK_ESCAPE}, IDCANCEL},
      {MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},  // Enter takes the focused button
      {MB_OKCANCEL, {VK_TAB, VK_SPACE}, IDCANCEL},
      {MB_RETRYCANCEL, {VK_RETURN}, IDRETRY},
      {MB_RETRYCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_YESNO, {VK_ESCAPE, VK_TAB, VK_RETURN}, IDNO},  // no Cancel: Esc does nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show("Text", c.type, {Keys(c.keys)}), c.answer) << std::hex << c.type << " keys " << c.keys.size();
    ShownWindow box;
    EXPECT_FALSE(FindBox(&box));
  }
}

TEST_F(MessageBoxTest, OwnerTakesNoInputButItsMessagesRun) {
  SetTimer(owner_, 1, 50, NULL);
  int timers = 0, paints = 0;
  bool disabled = false;
  int focus = 0;
  int answer = Show("The file compgam.tn7 is missing.", MB_ICONEXCLAMATION | MB_OK,
                    {[&] {
                       disabled = !IsWindowEnabled(owner_);
                       focus = GetDlgCtrlID(GetFocus());
                       timers = g_timers;
                       paints = g_paints;
                       InvalidateRect(owner_, NULL, FALSE);
                       null_click(20, 20);  // on the owner, outside the box
                     },
                     [] { null_clock_advance(60); }, [] { null_clock_advance(60); }, Keys({VK_RETURN})});
  EXPECT_EQ(answer, IDOK);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(focus, IDOK);
  EXPECT_GT(g_timers, timers);  // the owner's timer and paint were dispatched by the box
  EXPECT_GT(g_paints, paints);
  EXPECT_EQ(g_clicks, 0);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(GetFocus(), owner_);
  KillTimer(owner_, 1);
}

// The box is centred on its owner; the icon sits at the left of the text, a long text wraps.
TEST_F(MessageBoxTest, BoxIsCentredWithItsIconAndWrappedText) {
  struct Case {
    const char* text;
    UINT type;
    bool icon;
    bool wrapped;
  };
  const std::string long_text(40, 'w');
  const Case cases[] = {
      {"The file compgam.tn7 is missing.", MB_ICONEXCLAMATION, true, false},
      {"This is not a Tintamo page.", MB_OK, false, false},
      {"Assertion failed: one two three four five six seven eight nine ten eleven twelve", MB_ICONHAND | MB_OKCANCEL,
       true, true},
  };
  for (const Case& c : cases) {
    ShownWindow box = {};
    RECT text = {};
    int icon_ink = 0;
    Show(c.text, c.type, {[&] {
                            ASSERT_TRUE(FindBox(&box));
                            HWND dlg = (HWND)box.hwnd;
                            GetWindowRect(GetDlgItem(dlg, 0xFFFF), &text);
                            // Pixels that are not the face where the icon goes.
                            for (int y = box.top + 29; y < box.top + 61; y++)
                              for (int x = box.left + 16; x < box.left + 48; x++)
                                icon_ink += null_screen_pixel(x, y) != 0xf5f5f5u;
                          },
                          Keys({VK_RETURN})});
    EXPECT_NEAR((box.left + box.right) / 2, 400, 1) << c.text;
    EXPECT_NEAR((box.top + box.bottom) / 2, 300, 1) << c.text;
    EXPECT_EQ(icon_ink > 200, c.icon) << c.text << " " << icon_ink;
    EXPECT_EQ(text.left - box.left, c.icon ? 59 : 15) << c.text;
    EXPECT_EQ(text.bottom - text.top > 16, c.wrapped) << c.text;
    EXPECT_LT(box.right - box.left, 400) << c.text;
  }
}

// The box's text reads as the bytes given, in the code page of the interface language.
TEST_F(MessageBoxTest, TextIsInTheCodePageOfTheInterfaceLanguage) {
  const char kText[] = "Nie mog\xB3o \x9C\xB9 \xE9";  // "Nie mogło śą é" in Windows-1250
  const LANGID kLanguages[] = {MAKELANGID(LANG_POLISH, SUBLANG_POLISH_POLAND), MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)};
  LANGID before = GetThreadUILanguage();
  for (LANGID language : kLanguages) {
    SetThreadUILanguage(language);
    char shown[64] = "";
    Show(kText, MB_OK, {[&] {
                          ShownWindow box;
                          ASSERT_TRUE(FindBox(&box));
                          GetWindowTextA(GetDlgItem((HWND)box.hwnd, 0xFFFF), shown, sizeof shown);
                        },
                        Keys({VK_RETURN})});
    EXPECT_STREQ(shown, kText) << std::hex << language;
  }
  SetThreadUILanguage(before);
}

// The buttons speak the interface language, in its code page; a language without words of its
// own gets the English ones.
TEST_F(MessageBoxTest, ButtonsAreInTheInterfaceLanguage) {
  const LANGID kCzech = MAKELANGID(0x05, 0x01);  // a language the program has no words for
  struct Case {
    LANGID language;
    UINT type;
    std::vector<std::pair<int, const char*>> buttons;
  };
  const Case cases[] = {
      {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MB_RETRYCANCEL, {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}},
      {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MB_YESNO, {{IDYES, "&Yes"}, {IDNO, "&No"}}},
      {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), MB_RETRYCANCEL, {{IDRETRY, "&R\xE9" "essayer"}, {IDCANCEL, "Annuler"}}},
      {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), MB_OK, {{IDOK, "OK"}}},
      {MAKELANGID(LANG_POLISH, SUBLANG_POLISH_POLAND), MB_RETRYCANCEL, {{IDRETRY, "&Pon\xF3w"}, {IDCANCEL, "Anuluj"}}},
      {MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), MB_YESNO, {{IDYES, "&S\xED"}, {IDNO, "&No"}}},
      {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), MB_OKCANCEL, {{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}}},
      {kCzech, MB_YESNO, {{IDYES, "&Yes"}, {IDNO, "&No"}}},
  };
  LANGID before = GetThreadUILanguage();
  for (const Case& c : cases) {
    SetThreadUILanguage(c.language);
    std::vector<std::string> shown;
    Show("Text", c.type, {[&] {
                            ShownWindow box;
                            ASSERT_TRUE(FindBox(&box));
                            for (const auto& button : c.buttons) {
                              char text[64] = "";
                              GetWindowTextA(GetDlgItem((HWND)box.hwnd, button.first), text, sizeof text);
                              shown.push_back(text);
                            }
                          },
                          Keys({VK_RETURN})});
    ASSERT_EQ(shown.size(), c.buttons.size()) << std::hex << c.language;
    for (size_t i = 0; i < shown.size(); i++) EXPECT_EQ(shown[i], c.buttons[i].second) << std::hex << c.language;
  }
  SetThreadUILanguage(before);
}

}  // namespace
