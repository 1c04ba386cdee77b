// The interface language: POSIX locale names to LANGIDs, the order the variables are read in,
// and the resource loader's choice by language with its fallbacks.
#include <windows.h>

#include "kernel32/locale.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

namespace {
// A LANGID keeps the primary language in its low ten bits and the sublanguage above them: 0x040C
// is sublanguage 1 of language 0x0C, and the 0x0C0C used below is sublanguage 3 of that same
// language.
const LANGID ENGLISH = 0x0409, FRENCH = 0x040C, GERMAN = 0x0407, POLISH = 0x0415;
}

// The territory picks the sublanguage, while an encoding or a modifier after it changes nothing.
// Case is ignored and a hyphen serves as well as an underscore. A missing or unknown territory
// gives the language's default, so fr_XX is 0x040C and a bare pt is 0x0416, the one of pt_BR. Zero
// means that no language was recognised.
TEST(Kernel32Language, LocaleNamesGiveTheirLangids) {
  struct Case {
    const char* name;
    LANGID id;
  } cases[] = {
      {"fr_FR.UTF-8", FRENCH}, {"fr_CA.UTF-8", 0x0C0C},  {"fr", FRENCH},         {"fr_BE@euro", 0x080C},
      {"de_DE.utf8", GERMAN},  {"de_AT", 0x0C07},        {"de-CH", 0x0807},      {"es_ES.UTF-8", 0x0C0A},
      {"es_MX", 0x080A},       {"it_IT", 0x0410},        {"pt_BR.UTF-8", 0x0416}, {"pt_PT", 0x0816},
      {"pt", 0x0416},          {"nl_NL", 0x0413},        {"nl_BE", 0x0813},      {"pl_PL.UTF-8", POLISH},
      {"en_GB.UTF-8", 0x0809}, {"en_US", ENGLISH},       {"FR_fr", FRENCH},      {"fr_XX", FRENCH},
      {"C", 0},                {"POSIX", 0},             {"C.UTF-8", 0},         {"sv_SE.UTF-8", 0},
      {"", 0},                 {nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.id, w32_langid_of_locale(c.name)) << (c.name ? c.name : "NULL");
}

TEST(Kernel32Language, VariablesAreReadAsGettextReadsThem) {
  struct Case {
    const char *lc_all, *lc_messages, *lang, *language;
    // In order of preference. English stands here only when nothing else was recognised or the
    // locale is C, POSIX or unset; it is not appended to a list that already has an entry.
    std::vector<LANGID> expected;
  } cases[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", nullptr, {FRENCH}},
      {"de_DE", nullptr, "fr_FR", nullptr, {GERMAN}},                    // LC_ALL first
      {"", "de_DE", "fr_FR", nullptr, {GERMAN}},                         // an empty one is unset
      {nullptr, nullptr, "fr_FR", "pl:de", {POLISH, GERMAN, FRENCH}},    // LANGUAGE before the locale
      {nullptr, nullptr, "fr_FR", "sv:de_AT::xx", {0x0C07, FRENCH}},     // unknown names left out
      {nullptr, nullptr, "C", "fr", {ENGLISH}},                          // LANGUAGE is not read under C
      {nullptr, nullptr, nullptr, "fr", {ENGLISH}},                      // nor with no locale at all
      {"POSIX", nullptr, "fr_FR", nullptr, {ENGLISH}},
      {nullptr, nullptr, "sv_SE.UTF-8", nullptr, {ENGLISH}},             // unknown: English
      {nullptr, nullptr, nullptr, nullptr, {ENGLISH}},
  };
  // The values go in as arguments, so these rows do not depend on the environment the tests run
  // in.
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, w32_ui_languages_of(c.lc_all, c.lc_messages, c.lang, c.language))
        << (c.lang ? c.lang : "") << " / " << (c.language ? c.language : "");
}

TEST(Kernel32Language, TheEnvironmentGivesTheUserDefault) {
  // LC_ALL and LC_MESSAGES are read before LANG. If LC_ALL=C were left over from the caller,
  // LANGUAGE would be ignored and the answer would be English.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "nl_NL.UTF-8", 1);
  // Differs from LANG on purpose: Polish as the answer shows that LANGUAGE was read first.
  setenv("LANGUAGE", "pl", 1);
  EXPECT_EQ(POLISH, GetUserDefaultUILanguage());
  EXPECT_EQ(POLISH, GetThreadUILanguage());
  EXPECT_EQ(1250u, GetACP());
  // The thread's own choice goes first and changes the code page with it.
  EXPECT_EQ(GERMAN, SetThreadUILanguage(GERMAN));
  EXPECT_EQ(GERMAN, GetThreadUILanguage());
  // The thread's choice leaves the user default alone. It also outlives this test, so the tests
  // below that depend on the language set it themselves.
  EXPECT_EQ(POLISH, GetUserDefaultUILanguage());
  EXPECT_EQ(1252u, GetACP());
}

TEST(Kernel32Language, StringsComeInTheThreadsLanguageElseInEnglish) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  struct Case {
    LANGID thread;
    UINT id;
    // Bytes in the code page of the row's language, not UTF-8. The Polish literal is split because
    // a hex escape takes in every hex digit after it, and the d would become part of \xB9.
    const char* text;
  } cases[] = {
      {FRENCH, 8, "Le fichier %s est introuvable."},
      {0x0C0C, 8, "Le fichier %s est introuvable."},    // French of Canada: the French
      {POLISH, 15, "B\xB3\xB9" "d"},                    // in its code page, 1250
      {GERMAN, 3, "Dieses Programm l\xE4uft im Vollbild mit 800x600 Bildpunkten. Stellen Sie den "
                  "Bildschirm darauf ein und starten Sie das Programm neu."},
      {0x041D, 8, "The file %s is missing."},           // Swedish: none, English
      {ENGLISH, 8, "The file %s is missing."},
  };
  char buffer[512];
  for (const Case& c : cases) {
    // LoadStringA has no language parameter, so the thread's language is the only way to steer it
    // and must be set before each load.
    SetThreadUILanguage(c.thread);
    LoadStringA(instance, c.id, buffer, sizeof buffer);
    EXPECT_STREQ(c.text, buffer) << std::hex << c.thread;
  }
}

TEST(Kernel32Language, ResourcesComeInTheThreadsLanguageWhereTheyHaveOne) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  SetThreadUILanguage(ENGLISH);
  // Handles are compared instead of contents: two languages' versions of a bitmap have different
  // handles, and finding the same version again gives the same handle.
  HRSRC englishQuit = FindResourceA(instance, "QuitBtn", RT_BITMAP);
  HRSRC englishUp = FindResourceA(instance, "UpBtn", RT_BITMAP);
  ASSERT_NE(nullptr, englishQuit);
  SetThreadUILanguage(FRENCH);
  HRSRC frenchQuit = FindResourceA(instance, "QuitBtn", RT_BITMAP);
  ASSERT_NE(nullptr, frenchQuit);
  EXPECT_NE(englishQuit, frenchQuit);
  EXPECT_EQ(englishUp, FindResourceA(instance, "UpBtn", RT_BITMAP));  // no words: one for all
  // LANG_NEUTRAL stands for the thread's language, still French here, whereas the explicit ids in
  // the next calls override it.
  EXPECT_EQ(frenchQuit, FindResourceExA(instance, RT_BITMAP, "QuitBtn", LANG_NEUTRAL));
  EXPECT_EQ(englishQuit, FindResourceExA(instance, RT_BITMAP, "QuitBtn", ENGLISH));
  HRSRC germanQuit = FindResourceExA(instance, RT_BITMAP, "QuitBtn", GERMAN);
  EXPECT_NE(nullptr, germanQuit);
  EXPECT_NE(frenchQuit, germanQuit);
  SetLastError(0);
  // An explicit language gets no fallback to English, unlike the Swedish string above. The two
  // errors tell a name that exists in other languages only from one that exists in none.
  EXPECT_EQ(nullptr, FindResourceExA(instance, RT_BITMAP, "QuitBtn", 0x041D));
  EXPECT_EQ((DWORD)ERROR_RESOURCE_LANG_NOT_FOUND, GetLastError());
  EXPECT_EQ(nullptr, FindResourceExA(instance, RT_BITMAP, "NoSuchBitmap", GERMAN));
  EXPECT_EQ((DWORD)ERROR_RESOURCE_NAME_NOT_FOUND, GetLastError());
}

// Bytes of the ANSI code pages as UTF-16: a byte the page lacks keeps its own value, and the
// counts, the size asked for and the errors are Windows'.
TEST(Kernel32Language, MultiByteToWideCharReadsTheCodePages) {
  struct Case {
    UINT codePage;
    const char* bytes;
    // With -1 the bytes run to their zero, which is converted and counted too: "ab" gives 3. A
    // positive count converts just that many bytes and adds no zero, so "ab" with 1 gives 1.
    int count;  // cbMultiByte
    std::vector<WCHAR> wide;
  } const cases[] = {
      {1252, "\xe9\x80\x9c\x81", 4, {0x00E9, 0x20AC, 0x0153, 0x0081}},
      {1250, "\xb3\x9c\xb9\xa3\x81", 5, {0x0142, 0x015B, 0x0105, 0x0141, 0x0081}},
      {1250, "ab", -1, {'a', 'b', 0}},
      {1252, "ab", 1, {'a'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // An output size of 0 asks for the number of units needed and writes nothing; the second call
    // then gets a buffer of just that size.
    EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes, c.count, NULL, 0), (int)c.wide.size());
    std::vector<WCHAR> wide(c.wide.size());
    EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes, c.count, wide.data(), (int)wide.size()), (int)c.wide.size());
    EXPECT_EQ(wide, c.wide);
  }
  LANGID before = GetThreadUILanguage();
  SetThreadUILanguage(POLISH);
  WCHAR one[2];
  // CP_ACP follows the thread's language: under Polish it is 1250, where B3 is U+0142. The result
  // of 2 includes the zero.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xb3", -1, one, 2), 2);
  EXPECT_EQ(one[0], 0x0142);
  SetThreadUILanguage(before);
  // Three letters and the zero need four units, but the buffer holds two.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, one, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  // The buffer is too small here as well, so this error shows that the unsupported code page is
  // refused first.
  EXPECT_EQ(MultiByteToWideChar(65001, 0, "abc", -1, one, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}
