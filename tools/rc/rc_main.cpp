// The resource compiler of the Linux build: reads the program's resource script and writes the
// C++ table that kernel32's resource functions read (kernel32/resource_table.h), stored the way
// Windows stores the resources: a bitmap without its 14-byte file header, every other file whole.
//
//   tintamo_rc <script.rc> <output.cpp> <depfile> <folder>...
//
// Files named in the script are looked for in the folders in the order given.
#include "rc_script.h"

#include <stdio.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace {
bool ReadFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *bytes = all.str();
  return true;
}

std::string FindFile(const std::string& name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::string path = folder + "/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return std::string();
}

// Bytes as a C string literal in lines of a reasonable width; octal escapes are always three
// digits, so no following digit can join them.
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  size_t column = 0;
  for (unsigned char c : bytes) {
    if (column >= 100) {
      out += "\"\n    \"";
      column = 0;
    }
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += (char)c;
      ++column;
    } else {
      char escape[5];
      snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
      column += 4;
    }
  }
  return out + "\"";
}

std::string CName(const RcKey& key) {
  return key.numeric ? "NULL" : Literal(key.name);
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return (bool)out;
}

std::string DepfileEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '$') out += '\\';
    out += c;
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s <script.rc> <output.cpp> <depfile> <folder>...\n", argv[0]);
    return 2;
  }
  std::string scriptPath = argv[1];
  std::vector<std::string> folders(argv + 4, argv + argc);
  std::string text, error;
  RcScript script;
  if (!ReadFile(scriptPath, &text)) {
    fprintf(stderr, "%s: cannot be read\n", scriptPath.c_str());
    return 1;
  }
  if (!ReadRcScript(text, &script, &error)) {
    fprintf(stderr, "%s: %s\n", scriptPath.c_str(), error.c_str());
    return 1;
  }

  std::string out = "// Written by tintamo_rc from " + scriptPath + "; do not edit.\n"
                    "#include \"kernel32/resource_table.h\"\n\n";
  std::string table = "const W32Resource w32_resources[] = {\n";
  std::vector<std::string> inputs = {scriptPath};
  for (size_t i = 0; i < script.files.size(); ++i) {
    const RcFileResource& r = script.files[i];
    std::string path = FindFile(r.file, folders);
    std::string bytes;
    if (path.empty() || !ReadFile(path, &bytes)) {
      fprintf(stderr, "%s:%d: file \"%s\" not found\n", scriptPath.c_str(), r.line, r.file.c_str());
      return 1;
    }
    inputs.push_back(path);
    if (r.type.numeric && r.type.id == 2) {
      if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') {
        fprintf(stderr, "%s:%d: \"%s\" is not a bitmap file\n", scriptPath.c_str(), r.line, r.file.c_str());
        return 1;
      }
      bytes.erase(0, 14);
    }
    out += "alignas(8) static const unsigned char data" + std::to_string(i) + "[] =\n    " + Literal(bytes) + ";\n";
    table += "    {" + CName(r.type) + ", " + std::to_string(r.type.id) + ", " + CName(r.name) + ", " +
             std::to_string(r.name.id) + ", data" + std::to_string(i) + ", " + std::to_string(bytes.size()) + "},\n";
  }
  if (script.files.empty()) table += "    {NULL, 0, NULL, 0, NULL, 0},\n";
  out += "\n" + table + "};\nconst DWORD w32_resource_count = " + std::to_string(script.files.size()) + ";\n\n";
  out += "const W32String w32_strings[] = {\n";
  for (const RcString& s : script.strings)
    out += "    {" + std::to_string(s.id) + ", " + Literal(s.text) + ", " + std::to_string(s.text.size()) + "},\n";
  if (script.strings.empty()) out += "    {0, NULL, 0},\n";
  out += "};\nconst DWORD w32_string_count = " + std::to_string(script.strings.size()) + ";\n";

  std::string depfile = DepfileEscape(argv[2]) + ":";
  for (const std::string& input : inputs) depfile += " \\\n  " + DepfileEscape(input);
  if (!WriteText(argv[2], out) || !WriteText(argv[3], depfile + "\n")) {
    fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
