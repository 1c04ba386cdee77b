// tintamo-page import | export | check, with their options (see Usage).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "page_tool.h"

namespace {
// Returns 2 so that main can end with it directly; the text itself tells of a different code, 3,
// for a page's folder in use.
int Usage() {
  fprintf(stderr,
          "usage: tintamo-page import [--rotate] [--title TITLE] [--preview AREAS.png] [--wait] DRAWING PAGEFILE\n"
          "           turn a line drawing (.png, .svg, .bmp) into a page (--rotate: a quarter turn;\n"
          "           --title: the title on the strip under it, kept in PAGEFILE.title)\n"
          "       tintamo-page export [--scale 1|2|4] [--wait] PAGEFILE OUT.png\n"
          "           save a coloured page as a picture\n"
          "       tintamo-page check [--preview AREAS.png] PAGEFILE\n"
          "           is it a page, its areas and what looks like a leak\n"
          "  --wait: while Tintamo runs on the page's folder, wait for it to end (else exit code 3)\n");
  return 2;
}
}  // namespace

// Each option is tested together with the command it belongs to, so one given to the wrong
// command, such as --scale to import, falls through to the dash test and ends in the usage text.
// An unknown command gets past the loop when its arguments do, and is turned down at the last
// return.
int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  std::vector<std::string> files;
  ImportOptions import;
  ExportOptions exporting;
  std::string preview;
  for (int i = 2; i < argc; i++) {
    std::string arg = argv[i];
    // False for the last argument, so a closing --title without its text is refused as an unknown
    // option. A value is taken as it stands, even with a dash in front.
    bool valued = i + 1 < argc;
    if (command == "import" && arg == "--rotate") {
      import.turn = true;
    } else if (command == "import" && arg == "--title" && valued) {
      import.title = argv[++i];
    } else if (command != "check" && arg == "--wait") {
      import.wait = exporting.wait = true;
    } else if (command != "export" && arg == "--preview" && valued) {
      preview = argv[++i];
    } else if (command == "export" && arg == "--scale" && valued) {
      exporting.scale = atoi(argv[++i]);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage();
    } else {
      // A lone "-" and an empty argument count as file names too.
      files.push_back(arg);
    }
  }
  import.preview = preview;
  if (command == "import" && files.size() == 2) return ImportCommand(files[0], files[1], import);
  if (command == "export" && files.size() == 2) return ExportCommand(files[0], files[1], exporting);
  if (command == "check" && files.size() == 1) return CheckCommand(files[0], preview);
  return Usage();
}
