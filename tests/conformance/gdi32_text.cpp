// Text sizes of the "arial" fonts the program makes: extents and cell metrics at the heights of
// its font sets, regular and bold, the system font's cell and average width, and where the
// pixels of small text go.
#include <windows.h>

#include <stdio.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HDC hdc = CreateCompatibleDC(NULL);
  TEXTMETRICA tm;
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  GetTextMetricsA(hdc, &tm);
  printf("system: height %d ascent %d average %d weight %d\n", (int)tm.tmHeight, (int)tm.tmAscent,
         (int)tm.tmAveCharWidth, (int)tm.tmWeight);

  const int heights[] = {-11, -13, -15, -16, -24, -32, -48, 16, 0};
  const int weights[] = {FW_DONTCARE, FW_BOLD};
  const char* texts[] = {"Tintamo 7: Toys", "Version 4.1", "W", "il.", ""};
  for (int weight : weights)
    for (int height : heights) {
      HFONT font = CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "arial");
      SelectObject(hdc, font);
      GetTextMetricsA(hdc, &tm);
      printf("arial %d weight %d: height %d ascent %d descent %d weight %d; extents", height, weight,
             (int)tm.tmHeight, (int)tm.tmAscent, (int)tm.tmDescent, (int)tm.tmWeight);
      for (const char* text : texts) {
        SIZE size;
        GetTextExtentPoint32A(hdc, text, (int)strlen(text), &size);
        printf(" %dx%d", (int)size.cx, (int)size.cy);
      }
      printf("\n");
      SelectObject(hdc, old);
      printf("  deleted %d\n", DeleteObject(font));
    }

  // The pixels of text at the sizes the font draws without anti-aliasing: their count and a
  // checksum of where they are.
  HDC screen = GetDC(NULL);
  HDC hdcBits = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 30);
  HGDIOBJ oldBitmap = SelectObject(hdcBits, bitmap);
  const int smallHeights[] = {-11, -13, -15, -16, 16};
  for (int height : smallHeights) {
    PatBlt(hdcBits, 0, 0, 300, 30, WHITENESS);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "arial");
    HGDIOBJ oldFont = SelectObject(hdcBits, font);
    SetBkMode(hdcBits, TRANSPARENT);
    SetTextColor(hdcBits, RGB(0, 0, 0));
    TextOutA(hdcBits, 3, 2, "Tintamo 7: Toys, Wavy jig!", 26);
    unsigned int count = 0, sum = 0;
    for (int y = 0; y < 30; y++)
      for (int x = 0; x < 300; x++)
        if (GetPixel(hdcBits, x, y) != RGB(255, 255, 255)) {
          count++;
          sum = sum * 31 + (unsigned int)(x * 64 + y);
        }
    printf("pixels arial %d: %u, checksum %08x\n", height, count, sum);
    SelectObject(hdcBits, oldFont);
    DeleteObject(font);
  }
  SelectObject(hdcBits, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(hdcBits);
  ReleaseDC(NULL, screen);
  DeleteDC(hdc);
  return 0;
}
