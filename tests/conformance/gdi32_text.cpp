// Text sizes of the "arial" fonts the program makes: extents and cell metrics at the heights of
// its font sets, regular and bold, and the system font's cell and average width.
#include <windows.h>

#include <stdio.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HDC hdc = CreateCompatibleDC(NULL);
  TEXTMETRICA tm;
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  GetTextMetricsA(hdc, &tm);
  printf("system: height %ld ascent %ld average %ld weight %ld\n", tm.tmHeight, tm.tmAscent, tm.tmAveCharWidth,
         tm.tmWeight);

  const int heights[] = {-11, -13, -15, -16, -24, -32, -48, 16, 0};
  const int weights[] = {FW_DONTCARE, FW_BOLD};
  const char* texts[] = {"Tintamo 7: Toys", "Version 4.1", "W", "il.", ""};
  for (int weight : weights)
    for (int height : heights) {
      HFONT font = CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "arial");
      SelectObject(hdc, font);
      GetTextMetricsA(hdc, &tm);
      printf("arial %d weight %d: height %ld ascent %ld descent %ld weight %ld; extents", height, weight, tm.tmHeight,
             tm.tmAscent, tm.tmDescent, tm.tmWeight);
      for (const char* text : texts) {
        SIZE size;
        GetTextExtentPoint32A(hdc, text, (int)strlen(text), &size);
        printf(" %ldx%ld", size.cx, size.cy);
      }
      printf("\n");
      SelectObject(hdc, old);
      printf("  deleted %d\n", DeleteObject(font));
    }
  DeleteDC(hdc);
  return 0;
}
