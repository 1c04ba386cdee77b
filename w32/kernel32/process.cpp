// The module, the environment and small arithmetic helpers.
#include "kernel32/module.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

namespace {
// The address at which Windows loads a program, as its instance.
const HINSTANCE kInstance = (HINSTANCE)(uintptr_t)0x400000;
}  // namespace

HINSTANCE w32_module_instance() { return kInstance; }

BOOL w32_is_module(HMODULE hModule) { return hModule == NULL || hModule == kInstance; }

DWORD WINAPI GetCurrentThreadId(void) {
  static std::atomic<DWORD> next{1};
  // A thread gets its number on its first call here and keeps it; numbering starts at 1.
  thread_local DWORD id = next++;
  return id;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  if (lpModuleName == NULL) return w32_module_instance();
  SetLastError(ERROR_MOD_NOT_FOUND);
  return NULL;
}

DWORD WINAPI GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
  const char* value = lpName ? getenv(lpName) : NULL;
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  DWORD length = (DWORD)strlen(value);
  // Too small a buffer gets the size with the zero, success the length without it: for "abc",
  // nSize 3 returns 4 and writes nothing, nSize 4 returns 3.
  if (!lpBuffer || length + 1 > nSize) return length + 1;
  memcpy(lpBuffer, value, length + 1);
  return length;
}

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  // Two 32-bit factors cannot overflow 64 bits.
  int64_t product = (int64_t)nNumber * nNumerator;
  // Rounds halves away from zero.
  int64_t half = (nDenominator > 0 ? nDenominator : -(int64_t)nDenominator) / 2;
  // Division truncates towards zero, so half is added with the product's sign: 5*1/2 gives 6/2 =
  // 3, -5*1/2 gives -6/2 = -3.
  int64_t result = (product + (product >= 0 ? half : -half)) / nDenominator;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return (int)result;
}
