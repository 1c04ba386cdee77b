// The interface language: GetUserDefaultUILanguage, GetThreadUILanguage, SetThreadUILanguage,
// SetThreadLocale and GetACP, from the locale variables of the environment.
#include "kernel32/locale.h"

#include "kernel32/code_page.h"

#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <string>

namespace {
bool Blank(const char* s) { return !s || !*s; }

// Guards g_thread_language alone; the environment's list is constant once built and is read
// without it.
std::mutex g_languages_lock;
// One value for the whole process, whichever thread set it; 0 means none is set.
LANGID g_thread_language = 0;  // set by SetThreadUILanguage

// Read once, as Windows reads the user's choice once per session.
const std::vector<LANGID>& FromEnvironment() {
  // A static local is built by whichever thread comes first while others wait. Later changes to
  // the variables go unseen.
  static const std::vector<LANGID> list =
      w32_ui_languages_of(getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG"), getenv("LANGUAGE"));
  return list;
}
}  // namespace

std::vector<LANGID> w32_ui_languages_of(const char* lc_all, const char* lc_messages, const char* lang,
                                        const char* language) {
  // A variable set to "" counts as unset, so an empty LC_ALL falls through to LC_MESSAGES. The
  // result may still be NULL, which the Blank test below catches before strcmp.
  const char* locale = !Blank(lc_all) ? lc_all : !Blank(lc_messages) ? lc_messages : lang;
  std::vector<LANGID> list;
  bool c_locale = Blank(locale) || strcmp(locale, "C") == 0 || strcmp(locale, "POSIX") == 0 ||
                  strncmp(locale, "C.", 2) == 0;
  if (!c_locale && !Blank(language)) {
    std::string all(language);
    // For "fr:de", size 5, start goes 0, 3, 6 and the loop ends. An empty piece, as in "fr::de",
    // maps to 0 and is skipped.
    for (size_t start = 0; start <= all.size();) {
      size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      LANGID id = w32_langid_of_locale(all.substr(start, end - start).c_str());
      if (id) list.push_back(id);
      start = end + 1;
    }
  }
  // The locale itself comes after the LANGUAGE entries. Duplicates stay: LANGUAGE "fr" with LANG
  // "fr_FR" gives 0x040C twice.
  if (LANGID id = c_locale ? 0 : w32_langid_of_locale(locale)) list.push_back(id);
  // The list must never be empty, since callers take element [0] unchecked.
  if (list.empty()) list.push_back(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  return list;
}

const std::vector<LANGID>& w32_ui_languages() {
  const std::vector<LANGID>& environment = FromEnvironment();
  // Each thread has its own copy, so the returned reference can be read without the lock. The next
  // call on the same thread rebuilds the list, which invalidates iterators and references to its
  // elements.
  static thread_local std::vector<LANGID> list;
  std::lock_guard<std::mutex> hold(g_languages_lock);
  list.clear();
  if (g_thread_language) list.push_back(g_thread_language);
  list.insert(list.end(), environment.begin(), environment.end());
  return list;
}

UINT w32_ansi_code_page() { return w32_code_page_of_language(w32_ui_languages()[0]); }

// Skips the language set by SetThreadUILanguage, unlike GetThreadUILanguage.
LANGID WINAPI GetUserDefaultUILanguage(void) { return FromEnvironment()[0]; }

LANGID WINAPI GetThreadUILanguage(void) { return w32_ui_languages()[0]; }

LANGID WINAPI SetThreadUILanguage(LANGID LangId) {
  {
    // The inner block releases the lock before GetThreadUILanguage takes it again; std::mutex is
    // not recursive. A LangId of 0 drops the earlier choice, so the environment's first language
    // is returned.
    std::lock_guard<std::mutex> hold(g_languages_lock);
    g_thread_language = LangId;
  }
  return GetThreadUILanguage();
}

UINT WINAPI GetACP(void) { return w32_ansi_code_page(); }

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                               int cchWideChar) {
  if (CodePage == CP_ACP) CodePage = w32_ansi_code_page();
  if ((CodePage != CP_WEST_EUROPE && CodePage != CP_CENTRAL_EUROPE) || !lpMultiByteStr || cbMultiByte == 0 ||
      cbMultiByte < -1 || cchWideChar < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // -1: up to and with the terminating zero
  int nCount = cbMultiByte == -1 ? (int)strlen(lpMultiByteStr) + 1 : cbMultiByte;
  // A size query. Each byte becomes one WCHAR, so the count is exact: "abc" with -1 needs 4.
  if (cchWideChar == 0) return nCount;
  if (!lpWideCharStr || cchWideChar < nCount) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // With an explicit length no terminating zero is added.
  for (int i = 0; i < nCount; i++) {
    lpWideCharStr[i] = (WCHAR)w32_ansi_char(CodePage, (unsigned char)lpMultiByteStr[i]);
  }
  return nCount;
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                               int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  if (CodePage == CP_ACP) CodePage = w32_ansi_code_page();
  if ((CodePage != CP_WEST_EUROPE && CodePage != CP_CENTRAL_EUROPE) || !lpWideCharStr || cchWideChar == 0 ||
      cchWideChar < -1 || cbMultiByte < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // -1: up to and with the terminating zero
  int nCount = cchWideChar == -1 ? lstrlenW(lpWideCharStr) + 1 : cchWideChar;
  if (lpUsedDefaultChar) *lpUsedDefaultChar = FALSE;
  if (cbMultiByte == 0) return nCount;
  if (!lpMultiByteStr || cbMultiByte < nCount) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  for (int i = 0; i < nCount; i++) {
    int byte = w32_code_page_byte(CodePage, lpWideCharStr[i]);
    // No byte for this character: the first byte of lpDefaultChar stands in, or '?', so the output
    // length stays nCount.
    if (byte < 0) {
      byte = (unsigned char)(lpDefaultChar ? *lpDefaultChar : '?');
      if (lpUsedDefaultChar) *lpUsedDefaultChar = TRUE;
    }
    lpMultiByteStr[i] = (char)byte;
  }
  return nCount;
}

int WINAPI lstrlenW(LPCWSTR lpString) {
  int n = 0;
  if (lpString)
    while (lpString[n]) n++;
  return n;
}

// Stores nothing. The answer depends on the primary language alone: TRUE for 0x0409, FALSE for
// 0x0400.
BOOL WINAPI SetThreadLocale(LCID Locale) {
  // The loader here goes by the interface language, as Windows does from Vista on.
  return PRIMARYLANGID(Locale & 0xFFFF) != LANG_NEUTRAL;
}
