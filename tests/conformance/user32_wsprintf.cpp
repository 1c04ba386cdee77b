// wsprintfA conversions, flags, widths and the 1024-character limit.
#include <windows.h>

#include <stdio.h>
#include <string.h>

// Each case prints a label, the count wsprintfA returned and the text in brackets, so padding and
// empty results can be seen. The text is read only after the call has filled the buffer, as just
// its address is passed. WinMain then goes past the length limit by argument, by format and by
// width.
static void Show(const char* label, int result, const char* text) { printf("%-10s %4d [%s]\n", label, result, text); }

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char out[2048];
  Show("d", wsprintfA(out, "%d|%i|%d|%d", 0, -17, 2147483647, (int)0x80000000), out);
  Show("u", wsprintfA(out, "%u|%lu|%u", 0u, 4294967295ul, (unsigned)-1), out);
  Show("x", wsprintfA(out, "%x|%X|%#x|%#X|%#x|%lx", 0xbeefu, 0xbeefu, 255u, 255u, 0u, 0x7fu), out);
  Show("width", wsprintfA(out, "[%5d][%-5d][%05d][%-05d][%05i]", 42, 42, 42, 42, -42), out);
  Show("prec", wsprintfA(out, "[%.3d][%.0d][%8.3d][%.3x][%.2s]", 7, 0, -7, 10u, "abcdef"), out);
  Show("prec2", wsprintfA(out, "[%#.4x][%#6x][%#06x][%-#6X][%.5u]", 10u, 10u, 10u, 10u, 12u), out);
  Show("s", wsprintfA(out, "[%s][%8s][%-8s][%08s][%s]", "ab", "ab", "ab", "ab", (const char*)NULL), out);
  Show("c", wsprintfA(out, "[%c][%3c][%-3c][%03c]", 'a', 'b', 'c', 'd'), out);
  Show("li", wsprintfA(out, "%li|%ld|%hd|%hu", -5l, 6l, 7, 8), out);
  Show("percent", wsprintfA(out, "100%%|%q|%", 1), out);
  Show("mix", wsprintfA(out, "hOther %i  hGlobal %i", 65538, 0), out);

  char big[1500];
  memset(big, 'a', sizeof big - 1);
  big[sizeof big - 1] = 0;
  // The '#' filler shows how far the call writes: out[1025] stays '#' unless output runs beyond
  // the limit and its terminator.
  memset(out, '#', sizeof out);
  int n = wsprintfA(out, "%s", big);
  printf("long-s     %4d len %d after [%c]\n", n, (int)strlen(out), out[1025]);
  memset(out, '#', sizeof out);
  // big holds 1499 letters and no percent sign, so the format itself is the overlong text.
  n = wsprintfA(out, big);
  printf("long-fmt   %4d len %d\n", n, (int)strlen(out));
  n = wsprintfA(out, "%1100d", 5);
  printf("long-width %4d len %d\n", n, (int)strlen(out));
  return 0;
}
