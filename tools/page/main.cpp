// tintamo-page import DRAWING PAGEFILE | export PAGEFILE OUT.png | check PAGEFILE
#include <cstdio>
#include <cstring>

#include "page_tool.h"

namespace {
// Returns 2 so that a wrong call can be told from a command that failed with 1.
int Usage() {
  fprintf(stderr,
          "usage: tintamo-page import DRAWING.png|.svg|.bmp PAGEFILE   turn a line drawing into a page\n"
          "       tintamo-page export PAGEFILE OUT.png                 save a coloured page as a picture\n"
          "       tintamo-page check PAGEFILE                          is it a page, how many areas\n");
  return 2;
}
}  // namespace

// The argument count is part of each match, so a known command with too few or too many arguments
// also ends in the usage text.
int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "import") == 0) return ImportCommand(argv[2], argv[3]);
  if (argc == 4 && strcmp(argv[1], "export") == 0) return ExportCommand(argv[2], argv[3]);
  if (argc == 3 && strcmp(argv[1], "check") == 0) return CheckCommand(argv[2]);
  return Usage();
}
