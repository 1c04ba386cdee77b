// Reader of the resource scripts the program uses: LANGUAGE lines, comments, single-file
// resources (BITMAP, CURSOR, ICON and user types such as WAVE, named or numbered) and STRINGTABLE
// with narrow strings (bytes as written) and wide ones (L"...", stored in the ANSI code page of
// their LANGUAGE: 1250 for Central European languages, else 1252).
#pragma once

#include <string>
#include <vector>

struct RcKey {
  bool numeric = false;
  unsigned id = 0;
  std::string name;
};

struct RcFileResource {
  RcKey type;  // numeric for BITMAP (2), CURSOR (1), ICON (3); a name for a user type
  RcKey name;
  std::string file;
  unsigned lang = 0;  // the LANGID of the LANGUAGE statement above it, 0 before any
  int line = 0;
};

struct RcString {
  unsigned id;
  unsigned lang;
  std::string text;
};

struct RcScript {
  std::vector<RcFileResource> files;
  std::vector<RcString> strings;
};

// Reads a script; false with a message "line N: ..." in error on anything outside the subset.
bool ReadRcScript(const std::string& text, RcScript* script, std::string* error);
