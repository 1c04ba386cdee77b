// The program in each of its languages, chosen by the locale as a family's system sets it: the
// intro's notice, the panel's words and the page title are the language's pictures (differing
// from the English ones where the word differs), a missing page's box and the About dialog's
// lines read the translation; tintamo.ini's [Language] Name= goes before the locale.
#include <stdlib.h>

#include <fstream>

#include "coloring_screen.h"
#include "pages/PageTurn.h"
#include "shown_windows.h"
#include "ui/DialogTemplates.h"

namespace {

const LANGID ENGLISH = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

struct LanguageCase {
  const char* locale;
  const char* missingBox;  // the box of a missing page 2, in the language's code page
  const char* aboutTitle;
  bool infoWordDiffers;    // "Info" is also the word of most languages
};

const LanguageCase kCases[] = {
    {"en_US.UTF-8", "The file farmset.tn7 is missing.", "Tintamo 7: Toys", false},
    {"fr_FR.UTF-8", "Le fichier farmset.tn7 est introuvable.", "Tintamo 7 : Jouets", true},
    {"de_DE.UTF-8", "Die Datei farmset.tn7 fehlt.", "Tintamo 7: Spielzeug", false},
    {"es_ES.UTF-8", "Falta el archivo farmset.tn7.", "Tintamo 7: Juguetes", false},
    {"it_IT.UTF-8", "Manca il file farmset.tn7.", "Tintamo 7: Giocattoli", false},
    {"pt_PT.UTF-8", "Falta o ficheiro farmset.tn7.", "Tintamo 7: Brinquedos", false},
    {"nl_NL.UTF-8", "Het bestand farmset.tn7 ontbreekt.", "Tintamo 7: Speelgoed", false},
    {"pl_PL.UTF-8", "Brak pliku farmset.tn7.", "Tintamo 7: Zabawki", false},
};

void UseLocale(const char* locale) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  setenv("LANG", locale, 1);
}

// The named bitmap as English has it, whatever the interface language.
HBITMAP EnglishBitmap(const char* name) {
  LANGID wanted = GetThreadUILanguage();
  SetThreadUILanguage(ENGLISH);
  HBITMAP hbm = LoadBitmapA(hInst, name);
  SetThreadUILanguage(wanted);
  return hbm;
}

// Screen pixels of the bitmap's place at (x, y) that differ from it.
int Mismatches(HBITMAP hbm, int x, int y) {
  BITMAP bm;
  GetObjectA(hbm, sizeof bm, &bm);
  std::vector<uint32_t> screen = null_screen();
  int nWrong = 0;
  for (int by = 0; by < bm.bmHeight; by++)
    for (int bx = 0; bx < bm.bmWidth; bx++)
      nWrong += (screen[(y + by) * 800 + x + bx] & 0xFFFFFF) != BitmapPixel(hbm, bx, by);
  return nWrong;
}

HWND TopDialog() {
  std::vector<ShownWindow> windows = shown_windows();
  return windows.empty() || windows[0].class_name != "#32770" ? NULL : (HWND)windows[0].hwnd;
}

void ClickControl(int nId) {
  RECT r;
  GetWindowRect(GetDlgItem(TopDialog(), nId), &r);
  null_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Command(int nId) { PostMessageA(hWndMain, WM_COMMAND, nId, 0); }

const int kNoticeX = 216 + 19, kNoticeY = 120 + 234;  // the intro's notice, "CopyRight"

}  // namespace

class LanguageTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, TheScreenTheBoxAndTheAboutLinesSpeakTheLanguage) {
  const LanguageCase& c = GetParam();
  bool english = std::string(c.locale).compare(0, 2, "en") == 0;
  UseLocale(c.locale);
  WorkFolder folder;
  WriteSyntheticPages(0, 2);
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; }).Then([&] {
    HBITMAP own = LoadBitmapA(hInst, "CopyRight"), english = EnglishBitmap("CopyRight");
    EXPECT_EQ(Mismatches(own, kNoticeX, kNoticeY), 0);
    if (!english) { EXPECT_GT(Mismatches(english, kNoticeX, kNoticeY), 100) << "the notice is the English one"; }
    DeleteObject(own);
    DeleteObject(english);
  });
  StartColoringScreen(app, [] { return ShowsSyntheticPage(nCurrentPage); });
  app.Then([&] {
    struct {
      int nButton;
      const char* name;
      bool differs;
    } words[] = {{0, "QuitBtn", !english}, {3, "InfoBtn", c.infoWordDiffers}, {4, "UpBtn", false}};
    for (const auto& w : words) {
      HBITMAP hbm = EnglishBitmap(w.name);
      int nWrong = ButtonMismatches(ToolButtons[w.nButton], hbm, 0);
      if (w.differs) EXPECT_GT(nWrong, 50) << w.name << " shows the English word";
      else EXPECT_EQ(nWrong, 0) << w.name;
      DeleteObject(hbm);
    }
    EXPECT_EQ(TitleMismatches(11), 0);  // the strip is the language's
    HBITMAP hbm = EnglishBitmap("Titles");
    int nEnglish = 0;
    for (int y = 0; y < 10; y++)
      for (int x = 0; x < 140; x++) nEnglish += (null_screen_pixel(330 + x, 561 + y) & 0xFFFFFF) != BitmapPixel(hbm, x, 110 + y);
    if (english) EXPECT_EQ(nEnglish, 0);
    else EXPECT_GT(nEnglish, 20) << "the title is the English one";
    DeleteObject(hbm);
    Command(IDC_DOWN);
    Command(IDC_DOWN);
  });
  app.WaitUntil([] { return nCurrentPage == 3; }).Then([&] {
    ASSERT_EQ(null_message_boxes().size(), 1u);
    EXPECT_EQ(null_message_boxes()[0].text, c.missingBox);
    Command(IDC_INFO);
  });
  app.WaitUntil([] { return TopDialog() != NULL; }).Then([] { ClickControl(IDC_ABOUT); });
  app.WaitUntil([] { return TopDialog() && GetDlgItem(TopDialog(), 2501); }).Then([&] {
    char text[64] = "";
    GetWindowTextA(GetDlgItem(TopDialog(), 2501), text, sizeof text);
    EXPECT_STREQ(text, c.aboutTitle);
    null_key_press(VK_ESCAPE, 27);
  });
  app.WaitUntil([] { return TopDialog() && !GetDlgItem(TopDialog(), 2501); }).Then([] { null_key_press(VK_ESCAPE, 27); });
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                           return std::string(info.param.locale, 2);
                         });

// The parents' file names the language: it goes before the locale's, and a name the program
// has no words in leaves the locale's choice.
struct SettingCase {
  const char* name;
  const char* box;
};

class LanguageSettingTest : public testing::TestWithParam<SettingCase> {};

TEST_P(LanguageSettingTest, TheFilesLanguageGoesBeforeTheLocale) {
  const SettingCase& c = GetParam();
  UseLocale("fr_FR.UTF-8");
  WorkFolder folder;
  std::ofstream("tintamo.ini", std::ios::binary) << "[Language]\r\nName=" << c.name << "\r\n";
  WriteSyntheticPages(0, 2);
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(nCurrentPage); });
  app.Then([] {
    Command(IDC_DOWN);
    Command(IDC_DOWN);
  });
  app.WaitUntil([] { return nCurrentPage == 3; }).Then([&] {
    ASSERT_EQ(null_message_boxes().size(), 1u);
    EXPECT_EQ(null_message_boxes()[0].text, c.box);
  });
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(Names, LanguageSettingTest,
                         testing::Values(SettingCase{"pl", "Brak pliku farmset.tn7."},
                                         SettingCase{"PL_pl", "Brak pliku farmset.tn7."},
                                         SettingCase{"sv", "Le fichier farmset.tn7 est introuvable."}),
                         [](const testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });
