/*
 * Fills the shared Settings from the ini file, with a reader for each kind of value that falls
 * back to a default by itself. One bad entry therefore leaves the others as read.
 */
#include "shell/Settings.h"

#include <string.h>

ParentSettings Settings = {TRUE, TRUE, TRUE, ACCESS_OFF, SCAN_MS_DEFAULT, ""};

namespace {
// 1 on, 0 off; anything but a number keeps the default.
BOOL ReadSwitch(LPCSTR lpSection, LPCSTR lpKey, BOOL bDefault) {
  char szValue[16];
  GetPrivateProfileStringA(lpSection, lpKey, "", szValue, sizeof(szValue), SETTINGS_FILE);
  // The integer call gives 0 for text such as "yes", which would read as off, so the first
  // character must be a digit.
  if (szValue[0] < '0' || szValue[0] > '9') return bDefault;
  return GetPrivateProfileIntA(lpSection, lpKey, bDefault, SETTINGS_FILE) != 0;
}

BOOL SameWord(LPCSTR lpA, LPCSTR lpB) {
  // Setting bit 0x20 folds ASCII letter case; the words match only if both end together.
  for (; *lpA && *lpB; lpA++, lpB++)
    if ((*lpA | 0x20) != (*lpB | 0x20)) return FALSE;
  return *lpA == *lpB;
}

AccessMode ReadAccessMode() {
  char szValue[16];
  GetPrivateProfileStringA("Access", "Mode", "off", szValue, sizeof(szValue), SETTINGS_FILE);
  if (SameWord(szValue, "keys")) return ACCESS_KEYS;
  if (SameWord(szValue, "scan")) return ACCESS_SCAN;
  return ACCESS_OFF;
}

// Seconds with a decimal point or comma ("1.5", "2", "0,75"), read without the C library's
// locale; anything else keeps the default.
UINT ReadScanMs() {
  char szValue[32];
  GetPrivateProfileStringA("Access", "ScanSeconds", "", szValue, sizeof(szValue), SETTINGS_FILE);
  UINT uMs = 0, uScale = 1000;
  BOOL bDigits = FALSE, bPoint = FALSE;
  for (const char* p = szValue; *p; p++) {
    if (*p >= '0' && *p <= '9') {
      bDigits = TRUE;
      // "1.5" gives 1000, then the scale drops to 100 and adds 500, making 1500. Whole digits stop
      // counting once the sum passes the maximum, so a long number cannot overflow; decimals after
      // the third add nothing.
      if (!bPoint && uMs <= SCAN_MS_MAX) uMs = uMs * 10 + (UINT)(*p - '0') * 1000;
      else if (bPoint && uScale > 1) uMs += (UINT)(*p - '0') * (uScale /= 10);
    } else if ((*p == '.' || *p == ',') && !bPoint) {
      bPoint = TRUE;
    } else {
      return SCAN_MS_DEFAULT;
    }
  }
  // Empty text or a lone point has no digit.
  if (!bDigits) return SCAN_MS_DEFAULT;
  return uMs < SCAN_MS_MIN ? SCAN_MS_MIN : uMs > SCAN_MS_MAX ? SCAN_MS_MAX : uMs;
}
}  // namespace

void LoadSettings() {
  Settings.bEffects = ReadSwitch("Sound", "Effects", TRUE);
  Settings.bMusic = ReadSwitch("Sound", "Music", TRUE);
  Settings.bLetters = ReadSwitch("Keys", "Letters", TRUE);
  Settings.nAccess = ReadAccessMode();
  Settings.uScanMs = ReadScanMs();
  GetPrivateProfileStringA("Language", "Name", "", Settings.szLanguage, sizeof(Settings.szLanguage), SETTINGS_FILE);
}
