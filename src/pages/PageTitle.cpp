#include "pages/PageTitle.h"

#include <string.h>

#include "pages/PageFile.h"
#include "shell/Process.h"

BOOL ReadPageTitle(int nPage, LPWSTR lpszTitle) {
  char szName[MAX_PATH];
  strcpy(szName, PageFiles[nPage]);
  strcat(szName, PAGE_TITLE_SUFFIX);
  HANDLE hFile = OnlyDiskFile(CreateFileA(szName, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, NULL));
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  // one byte more than a title file holds, so that a longer one is seen
  unsigned char bytes[PAGE_TITLE_FILE_BYTES + 1];
  DWORD dwRead = 0;
  BOOL bRead = ReadFile(hFile, bytes, sizeof bytes, &dwRead, NULL);
  CloseHandle(hFile);
  return bRead && TitleFromText(bytes, dwRead, lpszTitle);
}
