// Prints one line per resource of tintamo.rc and per working-folder file, with the size in
// pixels or seconds, the bit depth and the sample format read from the built files.
// Usage: asset_table RCFILE PLAYDIR SEARCHDIR...   Exit code 1 when a file is missing.
#include <cstdio>

#include "asset_list.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s RCFILE PLAYDIR SEARCHDIR...\n", argv[0]);
    return 2;
  }
  std::vector<RcEntry> entries;
  std::string error;
  if (!ParseRc(argv[1], entries, error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::vector<std::string> dirs(argv + 3, argv + argc);
  int missing = 0;
  for (const AssetRow& row : ListAssets(entries, dirs, argv[2])) {
    printf("%s\n", FormatAssetRow(row).c_str());
    if (!row.readable) missing++;
  }
  return missing ? 1 : 0;
}
