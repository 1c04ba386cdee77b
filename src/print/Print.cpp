/*
 * Asks for a printer, opens a one-page document on it and draws the current page turned, so that
 * 660 x 460 becomes 460 wide and 660 high. PrintPage runs the job and picks one of two routes by
 * nPrintOption: PrintDefault stretches a single image, PrintBanded builds two half-page bitmaps
 * and stretches them whole or tile by tile. Both overwrite lpDibClear with the turned page, and
 * PrintDefault overwrites lpDibPrint too. The page size comes from the shared header bmiDib, which
 * DrawBands changes for a moment.
 */
#include "print/Print.h"

#include <commdlg.h>
#include <stdio.h>
#include <string.h>

#include "coloring/Animation.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "print/PrintFile.h"
#include "print/PrintLayout.h"
#include "print/PrintOptions.h"
#include "shell/Diagnostics.h"
#include "shell/Process.h"

namespace {

const int BAND_WIDTH = PAGE_HEIGHT + 40;          // 500
const int BAND_HEIGHT = (PAGE_WIDTH + 140) / 2;   // 400
const int TILE = 20;
const WORD IDS_DOCUMENT_NAME = 18;

int PageWidth() { return bmiDib.bmiHeader.biWidth; }
int PageHeight() { return bmiDib.bmiHeader.biHeight; }

// The two bands of the framed, turned page: A the top half, B the bottom half.
void DrawBands(HDC hdcA, HDC hdcB) {
  const int W = PageWidth();
  const int H = PageHeight();
  PatBlt(hdcA, 0, 0, BAND_WIDTH, BAND_HEIGHT, WHITENESS);
  PatBlt(hdcB, 0, 0, BAND_WIDTH, BAND_HEIGHT, WHITENESS);
  // With the black brush selected by PrintBanded this fills a solid 466 x 333 block. The picture
  // half laid over it leaves 3 black pixels left and right, at the top in A and at the bottom in
  // B; the edges where the halves meet get none.
  POINT frame[4] = {{0, 0}, {H + 5, 0}, {H + 5, (W + 6) / 2 - 1}, {0, (W + 6) / 2 - 1}};
  Polygon(hdcA, frame, 4);
  Polygon(hdcB, frame, 4);
  // lpDibClear holds rows of H pixels, so the shared header must describe the turned page while
  // GDI reads it. PageWidth, PageHeight and PixelOffset give wrong results until both fields are
  // put back below.
  bmiDib.bmiHeader.biWidth = H;
  bmiDib.bmiHeader.biHeight = W;
  // The image is stored bottom row first, so scan lines from W / 2 (330) up are the top half.
  SetDIBitsToDevice(hdcA, 3, 3, H, W / 2, 0, W / 2, 0, W, lpDibClear, (BITMAPINFO*)&bmiDib, DIB_RGB_COLORS);
  SetDIBitsToDevice(hdcB, 3, 0, H, W / 2, 0, 0, 0, W / 2, lpDibClear, (BITMAPINFO*)&bmiDib, DIB_RGB_COLORS);
  bmiDib.bmiHeader.biWidth = W;
  bmiDib.bmiHeader.biHeight = H;
}

void PrintBandsStretched(HDC hdc, HDC hdcA, HDC hdcB, const PrintLayout& layout) {
  const int W = PageWidth();
  const int H = PageHeight();
  int nHalf = layout.nHeight / 2;
  StretchBlt(hdc, layout.x, layout.y, layout.nWidth, nHalf, hdcA, 0, 0, H + 6, (W + 6) / 2, SRCCOPY);
  StretchBlt(hdc, layout.x, layout.y + nHalf, layout.nWidth, nHalf, hdcB, 0, 0, H + 6, (W + 6) / 2, SRCCOPY);
}

// Enlarges the band in 20 x 20 pieces, 25 across and 20 down, each passing through hdcTile. Its
// bitmap is 500 x 400, so a piece of 20 * s pixels fits up to s = 20.
void PrintBandTiled(HDC hdc, HDC hdcBand, HDC hdcTile, int left, int top, int s) {
  const int nTile = TILE * s;
  for (int r = 0; r < BAND_HEIGHT / TILE; r++) {
    for (int c = 0; c < BAND_WIDTH / TILE; c++) {
      StretchBlt(hdcTile, 0, 0, nTile, nTile, hdcBand, TILE * c, TILE * r, TILE, TILE, SRCCOPY);
      BitBlt(hdc, left + c * nTile, top + r * nTile, nTile, nTile, hdcTile, 0, 0, SRCCOPY);
    }
  }
}

}  // namespace

BOOL CALLBACK AbortProc(HDC /*hdc*/, int /*nCode*/) {
  MSG msg;
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // TRUE lets the job go on; this procedure never cancels it.
  return TRUE;
}

HDC GetPrinterDC(HWND hwnd, BOOL* lpbPdfFile) {
  PRINTDLGA pd;
  memset(&pd, 0, sizeof pd);
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = hwnd;
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
  pd.nCopies = 1;
  BOOL bChosen = PrintDlgA(&pd);
  // Must come before the frees below, as the device name lies in hDevNames.
  if (lpbPdfFile) *lpbPdfFile = bChosen && IsPdfFileDevice(pd.hDevNames);
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return bChosen ? pd.hDC : NULL;
}

int PrintDefault(HDC hdc, SHORT xPage, SHORT yPage) {
  if (!lpDib) return 0;
  const int W = PageWidth();
  const int H = PageHeight();
  PrintLayout layout = ComputePrintLayout(PRINT_DEFAULT, xPage, yPage, W, H);
  RotatePage(lpDib, lpDibClear, W, H);
  for (int a = 0; a < H; a++) {
    // Each row is 468 bytes, a multiple of 4 as a DIB needs. The first pixel lands at 4 * 468 + 4
    // = 1876, the last at 663 * 468 + 463 = 310747, inside the 312624 bytes.
    for (int b = 0; b < W; b++) lpDibPrint[(b + 4) * (H + 8) + a + 4] = lpDibClear[b * H + a];
  }
  PAGEINFO bmiPrint;
  memcpy(&bmiPrint, &bmiDib, sizeof bmiPrint);
  bmiPrint.bmiHeader.biWidth = H + 8;
  bmiPrint.bmiHeader.biHeight = W + 8;
  // The copied size belongs to the unturned page; 0 is allowed for an uncompressed bitmap.
  bmiPrint.bmiHeader.biSizeImage = 0;
  StretchDIBits(hdc, layout.x, layout.y, layout.nWidth, layout.nHeight, 0, 0, H + 8, W + 8, lpDibPrint,
                (BITMAPINFO*)&bmiPrint, DIB_RGB_COLORS, SRCCOPY);
  return 1;
}

int PrintBanded(HDC hdc, SHORT xPage, SHORT yPage) {
  if (!lpDib) return 0;
  PrintLayout layout = ComputePrintLayout(nPrintOption, xPage, yPage, PageWidth(), PageHeight());
  RotatePage(lpDib, lpDibClear, PageWidth(), PageHeight());

  HDC hdcScreen = GetDC(NULL);
  HDC hdc4[4];
  HBITMAP hbm4[4];
  for (int i = 0; i < 4; i++) {
    hdc4[i] = CreateCompatibleDC(hdcScreen);
    hbm4[i] = CreateCompatibleBitmap(hdcScreen, BAND_WIDTH, BAND_HEIGHT);
    SelectObject(hdc4[i], hbm4[i]);
  }
  HDC hdcA = hdc4[0], hdcB = hdc4[1], hdcC = hdc4[2], hdcD = hdc4[3];
  HGDIOBJ hPenA = SelectObject(hdcA, GetStockObject(BLACK_PEN));
  HGDIOBJ hBrushA = SelectObject(hdcA, GetStockObject(BLACK_BRUSH));
  HGDIOBJ hPenB = SelectObject(hdcB, GetStockObject(BLACK_PEN));
  HGDIOBJ hBrushB = SelectObject(hdcB, GetStockObject(BLACK_BRUSH));
  DrawBands(hdcA, hdcB);

  if (nPrintOption == PRINT_ALTERNATE2) {
    int s = layout.nScale;
    PrintBandTiled(hdc, hdcA, hdcC, layout.x, layout.y, s);
    // B goes second: A's tiles carry 67 white rows below the frame, which would cover B wherever
    // the two overlap.
    PrintBandTiled(hdc, hdcB, hdcD, layout.x, layout.yBandB, s);
  } else {
    PrintBandsStretched(hdc, hdcA, hdcB, layout);
  }

  SelectObject(hdcA, hPenA);
  SelectObject(hdcA, hBrushA);
  SelectObject(hdcB, hPenB);
  SelectObject(hdcB, hBrushB);
  ReleaseDC(NULL, hdcScreen);
  for (int i = 0; i < 4; i++) {
    // The DC goes first, because a bitmap still selected into one cannot be deleted.
    DeleteDC(hdc4[i]);
    DeleteObject(hbm4[i]);
  }
  return 1;
}

int PrintPage(HINSTANCE /*hInstance*/, HWND hwnd) {
  bBusy = 1;
  BOOL bPdfFile = FALSE;
  HDC hdc = GetPrinterDC(hwnd, &bPdfFile);
  if (!hdc) {
    bBusy = 0;
    return 1;
  }
  SHORT xPage = (SHORT)GetDeviceCaps(hdc, HORZRES);
  SHORT yPage = (SHORT)GetDeviceCaps(hdc, VERTRES);
  if (!xPage && !yPage) Assert("xPage || yPage", "Print", 49);

  HoldInput();
  SetAbortProc(hdc, AbortProc);

  DOCINFOA di;
  memset(&di, 0, sizeof di);
  di.cbSize = sizeof di;
  // The document's name in the interface language, kept apart from the string slots that the
  // PDF file's name takes next.
  char szDocName[64];
  LPCSTR lpszName = LoadStr(IDS_DOCUMENT_NAME, 0);
  snprintf(szDocName, sizeof(szDocName), "%s", lpszName[0] ? lpszName : "Tintamo: Printing");
  di.lpszDocName = szDocName;
  // The PDF file goes to a new file of its own in the documents folder.
  char szPdfPath[MAX_PATH];
  if (bPdfFile && PdfFilePath(nCurrentPage, szPdfPath, sizeof(szPdfPath))) di.lpszOutput = szPdfPath;
  BOOL bFailed = TRUE;
  if (StartDocA(hdc, &di) > 0 && StartPage(hdc) > 0) {
    bFailed = FALSE;
    if (nPrintOption == PRINT_DEFAULT) PrintDefault(hdc, xPage, yPage);
    else PrintBanded(hdc, xPage, yPage);
  }
  BOOL bDelivered = EndPage(hdc) > 0 && EndDoc(hdc) > 0;

  ReleaseInput();
  DeleteDC(hdc);
  // lpszOutput is set only when a PDF path was found, so it also decides whether there is a file
  // to tell of.
  if (bDelivered && di.lpszOutput) TellPdfFile(hwnd, di.lpszOutput);
  bBusy = 0;
  return bFailed ? 1 : 0;
}
