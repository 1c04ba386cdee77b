#include "print/PrintFile.h"

#include <commdlg.h>
#include <shlobj.h>
#include <stdio.h>
#include <string.h>

#include "pages/PageFile.h"
#include "pages/PageTitle.h"
#include "resources/strings.h"
#include "shell/Process.h"

namespace {
const int MAX_NUMBER = 999;
const WORD IDS_IN_DOCUMENTS = 16, IDS_IN_WORKING_FOLDER = 17;

BOOL bTold = FALSE;
BOOL bInDocuments = FALSE;

BOOL Exists(LPCSTR lpszPath) {
  HANDLE hFile = CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile != INVALID_HANDLE_VALUE) {
    CloseHandle(hFile);
    return TRUE;
  }
  return GetLastError() != ERROR_FILE_NOT_FOUND;  // a folder or a file that cannot be read: taken
}

// The title the strip shows for page nPage (a page's own title, else its band's, in the program's
// language, the ANSI code page as the file calls take it), made a plain part of a file name:
// the letters Windows or Linux refuse in a name, or take as a path, become '_'.
void TitleForFileName(int nPage, LPSTR lpszTitle, size_t cchTitle) {
  WCHAR szOwn[PAGE_TITLE_LENGTH + 1];
  char szOwnAnsi[2 * PAGE_TITLE_LENGTH + 1];  // a letter the code page lacks becomes '?', then '_'
  LPCSTR lpszShown = "Page";
  if (nPage >= 0 && nPage < 6)
    lpszShown = ReadPageTitle(nPage, szOwn) &&
                        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, szOwn, -1, szOwnAnsi, sizeof(szOwnAnsi), NULL, NULL)
                    ? szOwnAnsi
                    : LoadStr((WORD)(PAGE_TITLE_STRING + TitleRow[nPage]), 0);
  snprintf(lpszTitle, cchTitle, "%s", lpszShown);
  for (char* lpc = lpszTitle; *lpc; lpc++)
    if (strchr("\\/:*?\"<>|", *lpc)) *lpc = '_';
}
}  // namespace

BOOL IsPdfFileDevice(HGLOBAL hDevNames) {
  DEVNAMES* lpNames = hDevNames ? (DEVNAMES*)GlobalLock(hDevNames) : NULL;
  if (!lpNames) return FALSE;
  BOOL bPdf = strcmp((LPCSTR)lpNames + lpNames->wDeviceOffset, PDF_FILE_DEVICE) == 0;
  GlobalUnlock(hDevNames);
  return bPdf;
}

BOOL PdfFilePath(int nPage, LPSTR lpszPath, DWORD cchPath) {
  char szFolder[MAX_PATH];
  bInDocuments = SUCCEEDED(SHGetFolderPathA(NULL, CSIDL_PERSONAL, NULL, SHGFP_TYPE_CURRENT, szFolder));
  if (!bInDocuments) {
    DWORD dwLength = GetCurrentDirectoryA(sizeof(szFolder), szFolder);
    if (dwLength == 0 || dwLength >= sizeof(szFolder)) return FALSE;
  }
  char cSeparator = strchr(szFolder, '/') ? '/' : '\\';
  char szTitle[MAX_PATH];
  TitleForFileName(nPage, szTitle, sizeof(szTitle));
  for (int n = 1; n <= MAX_NUMBER; n++) {
    char szNumber[16] = "";
    if (n > 1) snprintf(szNumber, sizeof(szNumber), " (%d)", n);
    int nLength = snprintf(lpszPath, cchPath, "%s%cTintamo - %s%s.pdf", szFolder, cSeparator, szTitle, szNumber);
    if (nLength < 0 || (DWORD)nLength >= cchPath) return FALSE;
    if (!Exists(lpszPath)) return TRUE;
  }
  return FALSE;
}

void TellPdfFile(HWND hwnd, LPCSTR lpszPath) {
  if (bTold) return;
  bTold = TRUE;
  char szText[MAX_PATH + 100];
  snprintf(szText, sizeof(szText), "%s\n%s", LoadStr(bInDocuments ? IDS_IN_DOCUMENTS : IDS_IN_WORKING_FOLDER, 0),
           lpszPath);
  MessageBoxA(hwnd, szText, LoadStr(5, 1), MB_OK | MB_ICONINFORMATION);
}
