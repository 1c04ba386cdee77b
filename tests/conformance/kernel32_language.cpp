// The resource loader's choice by language: strings and bitmaps in the thread's language (set as
// the program sets it, both ways), a string only English has, and FindResourceExA's own choice.
#include <windows.h>

#include <stdio.h>

// Looks up the same resources with the thread set first to English, then to French, and prints
// which language's copy comes back. The bitmap handles found under each setting are kept, and
// ShowEx compares later results against them.
static HINSTANCE hInstance;

static void ShowString(const char* label, UINT id) {
  char buffer[64];
  int n = LoadStringA(hInstance, id, buffer, sizeof buffer);
  printf("%-8s string %2u -> %2d [", label, id, n);
  // Bytes from 0x80 up print as hex, so the output does not depend on a code page. The cast
  // matters: a signed char would be negative there and pass the test.
  for (int i = 0; i < n; i++) printf((unsigned char)buffer[i] < 0x80 ? "%c" : "\\x%02x", (unsigned char)buffer[i]);
  printf("]\n");
}

// English is compared first, so if both handles were the same the answer would read "english".
static void ShowEx(const char* label, WORD language, HRSRC english, HRSRC french) {
  SetLastError(0);
  HRSRC found = FindResourceExA(hInstance, RT_BITMAP, "Pic", language);
  DWORD error = GetLastError();
  printf("FindResourceExA %-10s -> %s err %lu\n", label,
         !found ? "none" : found == english ? "english" : found == french ? "french" : "other",
         found ? 0ul : (unsigned long)error);
}

int WINAPI WinMain(HINSTANCE hInst, HINSTANCE, LPSTR, int) {
  hInstance = hInst;
  const LANGID french = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
  SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
  ShowString("english", 1);
  // Must run before the switch to French, or there is no English handle to compare with.
  HRSRC englishPic = FindResourceA(hInstance, "Pic", RT_BITMAP);

  SetThreadUILanguage(french);
  SetThreadLocale(MAKELCID(french, SORT_DEFAULT));
  ShowString("french", 1);
  // String tables are stored in blocks of 16, so 17 lies in another block than 1 and can be absent
  // from a language that has 1.
  ShowString("french", 17);
  HRSRC frenchPic = FindResourceA(hInstance, "Pic", RT_BITMAP);
  printf("FindResourceA french is the english one: %s\n", frenchPic == englishPic ? "yes" : "no");

  ShowEx("english", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), englishPic, frenchPic);
  ShowEx("french", french, englishPic, frenchPic);
  ShowEx("neutral", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), englishPic, frenchPic);
  // Shares only the primary language with French, so it shows whether the sublanguage has to
  // match.
  ShowEx("canadian", MAKELANGID(LANG_FRENCH, 0x03), englishPic, frenchPic);
  ShowEx("swedish", MAKELANGID(0x1D, 0x01), englishPic, frenchPic);
  return 0;
}
