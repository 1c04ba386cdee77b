// Writes the resource script of the translations: one LANGUAGE block per language with its
// strings and the bitmaps with words that differ from the English ones (those drawn into
// ASSETDIR/<code>). English gets the About dialog's lines, the page titles and the strings
// tintamo.rc has not.
//   Usage: gen_lang_rc RESOURCEDIR ASSETDIR OUTPUT.rc
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "asset_files.h"
#include "asset_list.h"
#include "lang_table.h"
#include "resources/strings.h"

namespace {
// The About dialog's text controls, whose ids are their strings' ids.
const struct {
  const char* key;
  unsigned id;
} AboutLines[] = {{"name", 2501},    {"about.version", 2502}, {"about.1", 2503}, {"about.2", 2519},
                  {"about.3", 2520}, {"about.4", 2521},       {"about.5", 2510}, {"about.6", 2509}};

// A wide string literal: ASCII as it is, every other character a three-digit octal escape
// (every letter of the tables is below U+0200), so that no compiler's code page comes into it.
std::string WideLiteral(const std::string& utf8) {
  std::string out = "L\"";
  std::vector<unsigned> codePoints;
  Utf8CodePoints(utf8, &codePoints);
  for (unsigned u : codePoints) {
    if (u == '"') out += "\"\"";
    else if (u == '\\') out += "\\\\";
    else if (u >= 0x20 && u < 0x7F) out += (char)u;
    else {
      char escape[8];
      snprintf(escape, sizeof escape, "\\%03o", u);
      out += escape;
    }
  }
  return out + "\"";
}

std::vector<std::string> BitmapsIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0) names.push_back(name.substr(0, name.size() - 4));
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s RESOURCEDIR ASSETDIR OUTPUT.rc\n", argv[0]);
    return 2;
  }
  std::string resources = argv[1], assets = argv[2];
  std::vector<RcEntry> script;
  std::string scriptError;
  if (!ParseRc(resources + "/tintamo.rc", script, scriptError)) {
    fprintf(stderr, "gen_lang_rc: %s\n", scriptError.c_str());
    return 1;
  }
  auto inScript = [&script](const std::string& id) {
    for (const RcEntry& e : script)
      if (e.type == "STRING" && e.name == id) return true;
    return false;
  };
  std::string rc = "// Written by gen_lang_rc from the tables in lang/; do not edit.\n";
  for (const Language& language : Languages) {
    LangTable table;
    std::string error, bytes;
    if (!ReadLangTable(resources + "/lang", language.code, &table, &error)) {
      fprintf(stderr, "gen_lang_rc: %s\n", error.c_str());
      return 1;
    }
    bool english = language.code == Languages[0].code;
    char header[64];
    snprintf(header, sizeof header, "\nLANGUAGE 0x%02X, 0x%02X  // %s\n", language.primary, language.sub, language.code);
    rc += header;
    if (!english)
      for (const std::string& name : BitmapsIn(assets + "/" + language.code))
        if (FileBytes(assets + "/" + language.code + "/" + name + ".bmp") != FileBytes(assets + "/" + name + ".bmp"))
          rc += name + " BITMAP \"" + language.code + "/" + name + ".bmp\"\n";
    rc += "STRINGTABLE\nBEGIN\n";
    for (const LangEntry& e : table.entries) {
      if (!ToCodePage(e.text, language.codePage, &bytes)) {
        fprintf(stderr, "gen_lang_rc: %s.tsv: %s has a letter outside code page %u\n", language.code, e.key.c_str(),
                language.codePage);
        return 1;
      }
      if (e.key.compare(0, 4, "str.") == 0 && (!english || !inScript(e.key.substr(4))))
        rc += "  " + e.key.substr(4) + ", " + WideLiteral(e.text) + "\n";
      else if (e.key.compare(0, 6, "title.") == 0)
        rc += "  " + std::to_string(PAGE_TITLE_STRING + std::stoul(e.key.substr(6))) + ", " + WideLiteral(e.text) + "\n";
    }
    for (const auto& line : AboutLines)
      if (const LangEntry* e = table.Find(line.key)) rc += "  " + std::to_string(line.id) + ", " + WideLiteral(e->text) + "\n";
    rc += "END\n";
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << rc;
  return out ? 0 : 1;
}
