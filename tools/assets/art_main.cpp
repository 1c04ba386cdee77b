// Draws every bitmap, the cursor and the icon.  Usage: gen_art RESOURCEDIR OUTDIR
#include <cstdio>

#include "art.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s RESOURCEDIR OUTDIR\n", argv[0]);
    return 2;
  }
  std::string resources = argv[1], out = argv[2];
  bool ok = DrawShell(resources, out) && DrawPanel(out) && DrawDialogs(resources, out) && DrawCursorAndIcon(out);
  if (!ok) fprintf(stderr, "gen_art: could not draw or write the artwork into %s\n", out.c_str());
  return ok ? 0 : 1;
}
