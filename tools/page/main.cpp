// tintamo-page import [--rotate] DRAWING PAGEFILE | export PAGEFILE OUT.png | check PAGEFILE
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "page_tool.h"

namespace {
int Usage() {
  fprintf(stderr,
          "usage: tintamo-page import [--rotate] DRAWING.png|.svg|.bmp PAGEFILE   turn a line drawing into a page\n"
          "       tintamo-page export PAGEFILE OUT.png                 save a coloured page as a picture\n"
          "       tintamo-page check PAGEFILE                          is it a page, how many areas\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  std::vector<std::string> files;
  ImportOptions import;
  for (int i = 2; i < argc; i++) {
    std::string arg = argv[i];
    if (command == "import" && arg == "--rotate") {
      import.turn = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (command == "import" && files.size() == 2) return ImportCommand(files[0], files[1], import);
  if (command == "export" && files.size() == 2) return ExportCommand(files[0], files[1]);
  if (command == "check" && files.size() == 1) return CheckCommand(files[0]);
  return Usage();
}
