// Resource lookup by name and number without regard to case, and LoadStringA's cut.
#include <windows.h>

#include <stdio.h>
#include <string.h>

// Prints what string and resource lookups in the program's own module return. WinMain stores the
// module handle here before calling ShowString and ShowResource, which both read it.
static HINSTANCE hInstance;

// The buffer is one byte longer than the largest size passed, 1024, so buffer[size] stays in
// range. It still holds '#' unless the call wrote past its limit.
static void ShowString(UINT id, int size) {
  char buffer[1025];
  memset(buffer, '#', sizeof buffer);
  int n = LoadStringA(hInstance, id, buffer, size);
  printf("LoadStringA %2u size %3d -> %3d len %3d [%.20s] next [%c]\n", id, size, n,
         size > 0 ? (int)strlen(buffer) : -1, size > 0 ? buffer : "", buffer[size > 0 ? size : 0]);
}

static void ShowResource(const char* label, LPCSTR name, LPCSTR type) {
  SetLastError(0);
  HRSRC found = FindResourceA(hInstance, name, type);
  DWORD error = GetLastError();
  if (!found) {
    printf("%-22s not found err %lu\n", label, (unsigned long)error);
    return;
  }
  // The data belongs to the module and is not freed. A found resource must have at least four
  // bytes.
  const unsigned char* data = (const unsigned char*)LockResource(LoadResource(hInstance, found));
  printf("%-22s size %lu first %02x %02x %02x %02x\n", label, (unsigned long)SizeofResource(hInstance, found),
         data[0], data[1], data[2], data[3]);
}

int WINAPI WinMain(HINSTANCE hInst, HINSTANCE, LPSTR, int) {
  hInstance = hInst;
  ShowString(1, 512);
  ShowString(2, 512);
  ShowString(3, 512);
  ShowString(3, 600);
  ShowString(3, 1024);
  // Size 5 leaves room for four characters and the terminator.
  ShowString(1, 5);
  ShowString(1, 1);
  ShowString(1, 0);
  // Strings are stored in blocks of 16: ids 17 and 18 fall in block 17 / 16 + 1 = 2.
  ShowString(17, 512);
  ShowString(18, 512);
  ShowString(99, 512);
  printf("module is instance     %d\n", GetModuleHandleA(NULL) == hInst);

  ShowResource("bitmap by name", "ProbeBitmap", RT_BITMAP);
  ShowResource("bitmap other case", "pRoBeBiTmAp", RT_BITMAP);
  ShowResource("bitmap by number", MAKEINTRESOURCEA(7), RT_BITMAP);
  // A name of "#" and digits is read as a number, here 7.
  ShowResource("bitmap by #number", "#7", RT_BITMAP);
  ShowResource("wave by number", MAKEINTRESOURCEA(1), "WAVE");
  ShowResource("wave type other case", MAKEINTRESOURCEA(1), "wave");
  ShowResource("missing name", "Nothing", RT_BITMAP);
  ShowResource("missing number", MAKEINTRESOURCEA(2), "WAVE");
  ShowResource("missing type", MAKEINTRESOURCEA(1), "MIDI");
  return 0;
}
