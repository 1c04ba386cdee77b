// Draws every bitmap, the cursor and the icon; the bitmaps that hold words once in English into
// OUTDIR and once per other language into OUTDIR/<code>.  Usage: gen_art RESOURCEDIR OUTDIR
#include <sys/stat.h>

#include <cstdio>

#include "art.h"

namespace {
bool DrawWords(const std::string& resources, const std::string& dir, const Language& language) {
  LangTable words;
  std::string error;
  if (!ReadLangTable(resources + "/lang", language.code, &words, &error)) {
    fprintf(stderr, "gen_art: %s\n", error.c_str());
    return false;
  }
  mkdir(dir.c_str(), 0755);
  return DrawShellWords(dir, words) && DrawPanelWords(dir, words) && DrawDialogWords(resources, dir, words);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s RESOURCEDIR OUTDIR\n", argv[0]);
    return 2;
  }
  std::string resources = argv[1], out = argv[2];
  bool ok = DrawShell(resources, out) && DrawPanel(out) && DrawDialogs(out) && DrawCursorAndIcon(out) &&
            DrawWords(resources, out, Languages[0]);
  Canvas::paletteDir = out;
  for (const Language& language : Languages)
    if (ok && language.code != Languages[0].code) ok = DrawWords(resources, out + "/" + language.code, language);
  if (!ok) fprintf(stderr, "gen_art: could not draw or write the artwork into %s\n", out.c_str());
  return ok ? 0 : 1;
}
