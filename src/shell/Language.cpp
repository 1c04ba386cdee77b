#include "shell/Language.h"

#include <ctype.h>

namespace {
struct ProgramLanguage {
  char szCode[3];
  LANGID wLangId;
};

// The languages the program has words in.
const ProgramLanguage ProgramLanguages[] = {
    {"en", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}, {"fr", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)},
    {"de", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)},      {"es", MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN)},
    {"it", MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN)},    {"pt", MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE)},
    {"nl", MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH)},        {"pl", MAKELANGID(LANG_POLISH, SUBLANG_POLISH_POLAND)},
};
}  // namespace

void ChooseLanguage(LPCSTR lpszName) {
  if (!lpszName[0] || !lpszName[1] || isalpha((unsigned char)lpszName[2])) return;
  for (const ProgramLanguage& language : ProgramLanguages) {
    if (tolower((unsigned char)lpszName[0]) == language.szCode[0] &&
        tolower((unsigned char)lpszName[1]) == language.szCode[1]) {
      // The loader goes by the interface language from Vista on, by the thread's locale before
      // (and under Wine).
      SetThreadUILanguage(language.wLangId);
      SetThreadLocale(MAKELCID(language.wLangId, SORT_DEFAULT));
      return;
    }
  }
}
