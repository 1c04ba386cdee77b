// GDI on memory bitmaps: selection and deletion, raster operations, stretching, 8-bit DIBs.
#include <windows.h>

#include <stdio.h>

// Runs GDI calls on small memory bitmaps and prints their return values and resulting pixels as
// text. WinMain sets hScreen first, since MakeCanvas builds its canvases from it, and Row reads a
// line of pixels back after drawing. The later steps share one 6x4 canvas, so their order decides
// what is printed.
static HDC hScreen;

// The caller owns both the DC and the bitmap. The bitmap is still selected on return, so the DC
// has to be deleted before it.
static HDC MakeCanvas(int w, int h, COLORREF fill, HBITMAP* bitmap) {
  HDC dc = CreateCompatibleDC(hScreen);
  *bitmap = CreateCompatibleBitmap(hScreen, w, h);
  // A new memory DC holds a 1x1 monochrome bitmap until this selection.
  SelectObject(dc, *bitmap);
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, 0, 0, w, h, PATCOPY);
  SelectObject(dc, old);
  DeleteObject(brush);
  return dc;
}

static void Row(HDC dc, const char* label, int y, int w) {
  printf("%s:", label);
  // GetPixel gives 0x00BBGGRR, so pure red prints as 0000ff and pure blue as ff0000.
  for (int x = 0; x < w; ++x) printf(" %06x", (unsigned)GetPixel(dc, x, y));
  printf("\n");
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  hScreen = GetDC(NULL);

  HDC dc = CreateCompatibleDC(hScreen);
  HBITMAP bitmap = CreateCompatibleBitmap(hScreen, 800, 600);
  HGDIOBJ first = SelectObject(dc, bitmap);
  printf("select gives the first bitmap %d\n", first != NULL);
  BITMAP info;
  int got = GetObjectA(bitmap, sizeof info, &info);
  printf("getobject %d size %dx%d planes %d\n", got == sizeof info, (int)info.bmWidth, (int)info.bmHeight,
         info.bmPlanes);
  // Windows refuses to delete a selected bitmap; Wine defers it and says TRUE.
  printf("delete selected %d\n", DeleteObject(bitmap) != 0);
  printf("select back gives it %d\n", SelectObject(dc, first) == (HGDIOBJ)bitmap);
  // Depends on the earlier delete: a refused one leaves the bitmap to be deleted here, a deferred
  // one ends when the bitmap is deselected.
  printf("delete after %d\n", DeleteObject(bitmap));
  printf("deletedc %d\n", DeleteDC(dc));
  printf("delete stock %d\n", DeleteObject(GetStockObject(BLACK_BRUSH)));
  printf("gdiflush %d\n", GdiFlush() != 0);

  const struct {
    const char* name;
    DWORD rop;
  } rops[] = {{"SRCCOPY", SRCCOPY},     {"WHITENESS", WHITENESS}, {"BLACKNESS", BLACKNESS},
              {"PATCOPY", PATCOPY},     {"SRCPAINT", SRCPAINT},   {"SRCAND", SRCAND},
              {"SRCINVERT", SRCINVERT}, {"DSTINVERT", DSTINVERT}};
  for (const auto& r : rops) {
    HBITMAP bs, bd;
    HDC src = MakeCanvas(4, 4, RGB(255, 0, 0), &bs), dst = MakeCanvas(4, 4, RGB(0, 0, 255), &bd);
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    HGDIOBJ old = SelectObject(dst, brush);
    // Only the middle 2x2 changes, so the printed row stays blue at both ends. From red source and
    // blue destination, SRCPAINT gives ff00ff, SRCAND 000000 and DSTINVERT 00ffff.
    BitBlt(dst, 1, 1, 2, 2, src, 0, 0, r.rop);
    Row(dst, r.name, 1, 4);
    SelectObject(dst, old);
    DeleteObject(brush);
    DeleteDC(src);
    DeleteDC(dst);
    DeleteObject(bs);
    DeleteObject(bd);
  }

  HBITMAP bs, bd;
  HDC src = MakeCanvas(2, 2, RGB(0, 0, 0), &bs), dst = MakeCanvas(6, 4, RGB(9, 9, 9), &bd);
  SetPixel(src, 1, 0, RGB(255, 0, 0));
  SetPixel(src, 0, 1, RGB(0, 255, 0));
  StretchBlt(dst, 0, 0, 6, 4, src, 0, 0, 2, 2, SRCCOPY);
  for (int y = 0; y < 4; ++y) Row(dst, "stretch", y, 6);
  // Only columns 4-5 and rows 2-3 lie inside the canvas, so exactly the 2x2 source lands there.
  BitBlt(dst, 4, 2, 10, 10, src, 0, 0, SRCCOPY);
  for (int y = 0; y < 4; ++y) Row(dst, "clipped", y, 6);

  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } dib = {};
  dib.header.biSize = sizeof dib.header;
  dib.header.biWidth = 3;
  dib.header.biHeight = 2;
  dib.header.biPlanes = 1;
  dib.header.biBitCount = 8;
  dib.colors[1] = RGBQUAD{0, 0, 255, 0};
  dib.colors[2] = RGBQUAD{0, 255, 0, 0};
  dib.colors[3] = RGBQUAD{255, 0, 0, 0};
  // Scans are padded to 4 bytes (0xEE is the padding) and run bottom-up: 2 3 1 is the lower row, 0
  // 1 2 the upper.
  BYTE bits[8] = {2, 3, 1, 0xEE, 0, 1, 2, 0xEE};
  PatBlt(dst, 0, 0, 6, 4, WHITENESS);
  printf("stretchdibits %d\n", StretchDIBits(dst, 1, 1, 3, 2, 0, 0, 3, 2, bits, (BITMAPINFO*)&dib, DIB_RGB_COLORS, SRCCOPY));
  for (int y = 0; y < 4; ++y) Row(dst, "dib", y, 6);
  StretchDIBits(dst, 0, 0, 6, 4, 0, 0, 3, 2, bits, (BITMAPINFO*)&dib, DIB_RGB_COLORS, SRCCOPY);
  for (int y = 0; y < 4; ++y) Row(dst, "dib x2", y, 6);
  PatBlt(dst, 0, 0, 6, 4, BLACKNESS);
  // Passes scan 1 alone, the upper row, so black, red, green land on row 0 and row 1 stays black.
  printf("setdibits %d\n", SetDIBitsToDevice(dst, 0, 0, 3, 2, 0, 0, 1, 1, bits + 4, (BITMAPINFO*)&dib, DIB_RGB_COLORS));
  for (int y = 0; y < 2; ++y) Row(dst, "scan 1", y, 6);
  // The source y counts from the bottom: columns 1-2 of the lower row, blue and red, go to x 3-4.
  SetDIBitsToDevice(dst, 3, 2, 2, 1, 1, 0, 0, 2, bits, (BITMAPINFO*)&dib, DIB_RGB_COLORS);
  Row(dst, "part", 2, 6);
  DeleteDC(src);
  DeleteDC(dst);
  DeleteObject(bs);
  DeleteObject(bd);
  ReleaseDC(NULL, hScreen);
  return 0;
}
