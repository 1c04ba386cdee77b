#include "pages/PageFile.h"

#include <stdio.h>
#include <string.h>

#include "pages/PageHeader.h"
#include "pages/PageStore.h"
#include "shell/Process.h"

LPCSTR PageFiles[6] = {"compgam.tn7", "dollhous.tn7", "farmset.tn7", "stuffed.tn7", "tricycle.tn7", "buy_me7.tn7"};
const int TitleRow[6] = {11, 13, 17, 38, 45, 0};

int bPageLoaded = FALSE;

static const WORD PAGE_MAGIC = 0x3754;  // "T7"
// What a page file holds besides its info header and pixels: the file header and the palette.
static const DWORD FILE_HEADER_AND_PALETTE = sizeof(BITMAPFILEHEADER) + 256 * sizeof(RGBQUAD);  // 1038
static const int ROW_BYTES_1BIT = ((PAGE_WIDTH + 31) / 32) * 4;

static const UINT TEXT_MISSING = 8;
static const UINT TEXT_IN_USE = 40;
static const UINT TEXT_FOLDER = 41;

// Why the page file could not be opened (dwError from the open): held by another program, a
// folder in its place, else missing.
static void ShowOpenFailure(LPCSTR lpszName, DWORD dwError) {
  DWORD dwAttributes = GetFileAttributesA(lpszName);
  UINT nText = TEXT_MISSING;
  if (dwError == ERROR_SHARING_VIOLATION) nText = TEXT_IN_USE;
  else if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) nText = TEXT_FOLDER;
  char szText[600];
  snprintf(szText, sizeof(szText), LoadStr(nText, 0), lpszName);
  MessageBoxA(hWndMain, szText, LoadStr(5, 1), MB_ICONEXCLAMATION | MB_OK);
}

static void ShowNotAPage() { MessageBoxA(hWndMain, LoadStr(7, 0), LoadStr(5, 1), MB_OK); }

static BOOL ReadPixels(HFILE hf, const BITMAPINFOHEADER& ih) {
  if (ih.biBitCount == 8) return _lread(hf, lpDib, PAGE_PIXELS) == PAGE_PIXELS;
  BYTE row[ROW_BYTES_1BIT];
  for (int r = 0; r < PAGE_HEIGHT; r++) {
    if (_lread(hf, row, ROW_BYTES_1BIT) != (UINT)ROW_BYTES_1BIT) return FALSE;
    ExpandRow1To8(row, lpDib + r * PAGE_WIDTH, PAGE_WIDTH);
  }
  return TRUE;
}

int LoadPage(LPCSTR lpszName) {
  bPageLoaded = FALSE;
  if (!lpDib) return 0;
  HFILE hf = OnlyDiskFile(_lopen(lpszName, OF_READ | OF_SHARE_DENY_WRITE));
  if (hf == HFILE_ERROR) {
    ShowOpenFailure(lpszName, GetLastError());
    return 0;
  }

  BITMAPFILEHEADER fh;
  UINT nRead = _lread(hf, &fh, sizeof(fh));
  if (nRead < sizeof(fh) || fh.bfType != PAGE_MAGIC) {
    if (nRead == sizeof(fh)) bmfhDib = fh;
    _lclose(hf);
    ShowNotAPage();
    return 0;
  }

  // Headers and length are checked before any pixel is touched: a refused file leaves the image as it was.
  PAGEINFO info;
  BOOL bFits = _lread(hf, &info, sizeof(info)) == sizeof(info);
  LONG nFileLength = _llseek(hf, 0, FILE_END);
  bFits = bFits && CheckPageHeaders(fh, info.bmiHeader, nFileLength) == PAGE_FITS;
  bFits = bFits && _llseek(hf, (LONG)fh.bfOffBits, FILE_BEGIN) == (LONG)fh.bfOffBits;
  bFits = bFits && ReadPixels(hf, info.bmiHeader);
  _lclose(hf);
  if (!bFits) {
    ShowNotAPage();
    return 0;
  }

  if (info.bmiHeader.biBitCount == 1) {
    for (int i = 0; i < 256; i++) {
      info.bmiColors[i].rgbRed = PalTable[i].red;
      info.bmiColors[i].rgbGreen = PalTable[i].green;
      info.bmiColors[i].rgbBlue = PalTable[i].blue;
    }
    info.bmiHeader.biClrUsed = 0;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biSizeImage = PAGE_PIXELS;
    fh.bfSize = info.bmiHeader.biSizeImage + info.bmiHeader.biSize + FILE_HEADER_AND_PALETTE;
  }
  // The writer puts the pixels right behind the palette; the header says so.
  fh.bfOffBits = info.bmiHeader.biSize + FILE_HEADER_AND_PALETTE;
  bmfhDib = fh;
  bmiDib = info;
  bPageLoaded = TRUE;
  return 1;
}

void ExpandRow1To8(const BYTE* lpSrc, BYTE* lpDst, int nCount) {
  for (int i = 0; i < nCount; i++) {
    BYTE mask = (BYTE)(0x80 >> (i % 8));
    lpDst[i] = (lpSrc[i / 8] & mask) ? COLOR_BLANK : COLOR_OUTLINE;
  }
}

static BOOL WriteAll(HANDLE hFile, const void* lpData, DWORD dwSize) {
  DWORD dwWritten = 0;
  return WriteFile(hFile, lpData, dwSize, &dwWritten, NULL) && dwWritten == dwSize;
}

static const UINT TEMPORARY_NAMES = 0x10000;

// The temporary name n of lpszName: "<name>.tmp", "<name>.1.tmp", ...; FALSE when too long.
static BOOL TemporaryName(LPCSTR lpszName, UINT n, char (&szTemp)[MAX_PATH]) {
  int nLength = n == 0 ? snprintf(szTemp, sizeof(szTemp), "%s.tmp", lpszName)
                       : snprintf(szTemp, sizeof(szTemp), "%s.%u.tmp", lpszName, n);
  return nLength < (int)sizeof(szTemp);
}

// A new file beside lpszName under the first temporary name that nothing holds yet. Whatever
// already holds a name (a leftover, a link, a folder) is neither written through nor removed: it
// may stand for another file.
static HANDLE CreateTemporaryFile(LPCSTR lpszName, char (&szTemp)[MAX_PATH]) {
  for (UINT n = 0; n < TEMPORARY_NAMES && TemporaryName(lpszName, n, szTemp); n++) {
    HANDLE hFile = CreateFileA(szTemp, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return hFile;
  }
  return INVALID_HANDLE_VALUE;
}

// A leftover of this writer: empty (cut before its first write) or the start of a page.
static BOOL LooksLikeOwnTemporary(LPCSTR lpszTemp) {
  HANDLE hFile = CreateFileA(lpszTemp, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  WORD wMagic = 0;
  DWORD dwRead = 0;
  BOOL bRead = ReadFile(hFile, &wMagic, sizeof(wMagic), &dwRead, NULL);
  CloseHandle(hFile);
  return bRead && (dwRead == 0 || (dwRead == sizeof(wMagic) && wMagic == PAGE_MAGIC));
}

// Wine shows a link as the file it points to and deletes that file: the pages are held open,
// not to be deleted, while the leftovers go.
void RemoveStrayTemporaries() {
  HANDLE hPages[6];
  for (int i = 0; i < 6; i++)
    hPages[i] = CreateFileA(PageFiles[i], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  char szTemp[MAX_PATH];
  for (LPCSTR lpszName : PageFiles)
    for (UINT n = 0; n < TEMPORARY_NAMES && TemporaryName(lpszName, n, szTemp); n++) {
      DWORD dwAttributes = GetFileAttributesA(szTemp);
      if (dwAttributes == INVALID_FILE_ATTRIBUTES) break;  // the writer takes the first free name
      if (!(dwAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) &&
          LooksLikeOwnTemporary(szTemp))
        DeleteFileA(szTemp);
    }
  for (HANDLE hPage : hPages)
    if (hPage != INVALID_HANDLE_VALUE) CloseHandle(hPage);
}

// The page goes to a temporary file beside the old one, is flushed, and replaces it in one rename:
// a failed or interrupted write leaves the old page whole.
int SavePage(LPCSTR lpszName) { return SavePageImage(lpszName, bmfhDib, bmiDib, lpDib); }

int SavePageImage(LPCSTR lpszName, const BITMAPFILEHEADER& fh, const PAGEINFO& info, const BYTE* lpPixels) {
  const BITMAPINFOHEADER& ih = info.bmiHeader;
  if (!lpPixels || ih.biWidth != PAGE_WIDTH || ih.biHeight != PAGE_HEIGHT) return 0;

  char szTemp[MAX_PATH];
  HANDLE hFile = CreateTemporaryFile(lpszName, szTemp);
  if (hFile == INVALID_HANDLE_VALUE) return 0;

  BOOL bWritten = WriteAll(hFile, &fh, sizeof(fh)) && WriteAll(hFile, &info, sizeof(info)) &&
                  WriteAll(hFile, lpPixels, PAGE_PIXELS) && FlushFileBuffers(hFile);
  DWORD dwError = GetLastError();
  if (!CloseHandle(hFile) && bWritten) {
    bWritten = FALSE;
    dwError = GetLastError();
  }
  if (bWritten && !MoveFileExA(szTemp, lpszName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    bWritten = FALSE;
    dwError = GetLastError();
    // The folder took the temporary file, so a plain page file that cannot be replaced is held
    // by another program, whatever Windows calls it.
    DWORD dwAttributes = GetFileAttributesA(lpszName);
    if (dwError == ERROR_ACCESS_DENIED && dwAttributes != INVALID_FILE_ATTRIBUTES &&
        !(dwAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
      dwError = ERROR_SHARING_VIOLATION;
  }
  if (!bWritten) {
    DeleteFileA(szTemp);
    SetLastError(dwError);  // the caller tells the cause
    return 0;
  }
  return 1;
}
