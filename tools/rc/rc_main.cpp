// The resource compiler of the Linux build: reads the program's resource script and writes the
// C++ table that kernel32's resource functions read (kernel32/resource_table.h), stored the way
// Windows stores the resources: a bitmap without its 14-byte file header, every other file whole.
//
//   tintamo_rc [--packed [--languages <out-folder>]] <script.rc> <output.cpp> <depfile> <folder>...
//
// Files named in the script, and the scripts it includes (#include "name" on a line of its own),
// are looked for in the folders in the order given. With --packed (the
// browser build, whose table is downloaded) each resource, or run of numbered bitmaps of one size,
// is stored packed (codec/packed_data.h) where that is smaller than deflating it. With
// --languages the resources in a language other than English go instead into a file per
// language, <out-folder>/<code>.bin (kernel32/resource_file.h), each packed against its English
// resource, with that language's strings.
#include "rc_script.h"

#include "codec/packed_data.h"
#include "kernel32/locale.h"
#include "kernel32/resource_file.h"

#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <zlib.h>

#include <fstream>
#include <map>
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

// The most bitmaps in one run: a palette page of colour buttons, so that the buttons of one page
// unpack without the others'.
const size_t MOST_IN_RUN = 28;

bool IsBitmap(const RcFileResource& r) { return r.type.numeric && r.type.id == 2; }

bool SameKey(const RcKey& a, const RcKey& b) {
  return a.numeric == b.numeric && a.id == b.id && strcasecmp(a.name.c_str(), b.name.c_str()) == 0;
}

// Whether resource i joins the run of the one before it: bitmaps of the same size numbered one
// after the other, or one bitmap in its languages (the packer predicts each from the one before);
// anything else is a run alone.
bool JoinsRun(const RcScript& script, const std::vector<std::string>& contents, size_t first, size_t i) {
  const RcFileResource &a = script.files[i - 1], &b = script.files[i];
  bool bitmaps = IsBitmap(a) && IsBitmap(b);
  bool numbered = a.name.numeric && b.name.numeric && b.name.id == a.name.id + 1;
  bool translated = SameKey(a.name, b.name) && a.lang != b.lang;
  return bitmaps && i - first < MOST_IN_RUN && (numbered || translated) && contents[i - 1].size() >= 12 &&
         contents[i].size() >= 12 && contents[i - 1].compare(4, 8, contents[i], 4, 8) == 0;
}

// The resources with each one's other languages right behind its first, so that they can be
// packed as one run.
void GroupLanguages(RcScript* script) {
  std::vector<RcFileResource> grouped;
  std::vector<bool> placed(script->files.size(), false);
  for (size_t i = 0; i < script->files.size(); ++i) {
    if (placed[i]) continue;
    for (size_t j = i; j < script->files.size(); ++j) {
      const RcFileResource &a = script->files[i], &b = script->files[j];
      if (!placed[j] && SameKey(a.type, b.type) && SameKey(a.name, b.name)) {
        grouped.push_back(b);
        placed[j] = true;
      }
    }
  }
  script->files = grouped;
}

size_t DeflatedSize(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::vector<Bytef> out(size);
  if (compress2(out.data(), &size, (const Bytef*)bytes.data(), bytes.size(), 9) != Z_OK) return bytes.size();
  return size;
}

struct PackedRun {
  size_t first, count;
  std::string bytes;
  long reference;  // the resource the first is predicted from, or -1
};

// The nearest bitmap before first of the same size, or -1.
long SameSizeBefore(const RcScript& script, const std::vector<std::string>& contents, size_t first) {
  if (!IsBitmap(script.files[first]) || contents[first].size() < 12) return -1;
  for (size_t j = first; j-- > 0;)
    if (IsBitmap(script.files[j]) && contents[j].size() == contents[first].size() &&
        contents[j].compare(4, 8, contents[first], 4, 8) == 0)
      return (long)j;
  return -1;
}

// The runs worth packing, in the order of the resources; a run's first bitmap is predicted from
// the nearest one of its size before it where that packs smaller.
std::vector<PackedRun> PackRuns(const RcScript& script, const std::vector<std::string>& contents) {
  std::vector<PackedRun> runs;
  for (size_t first = 0, end; first < contents.size(); first = end) {
    std::string joined;
    std::vector<std::vector<uint8_t>> files;
    for (end = first; end < contents.size() && (end == first || JoinsRun(script, contents, first, end)); ++end) {
      files.emplace_back(contents[end].begin(), contents[end].end());
      joined += contents[end];
    }
    std::vector<uint8_t> packed = pack_files(files);
    long reference = SameSizeBefore(script, contents, first);
    if (reference >= 0) {
      const std::string& bytes = contents[reference];
      std::vector<uint8_t> referenced = pack_files(files, std::vector<uint8_t>(bytes.begin(), bytes.end()));
      if (referenced.size() < packed.size())
        packed = referenced;
      else
        reference = -1;
    }
    if (packed.size() < DeflatedSize(joined))
      runs.push_back({first, end - first, std::string(packed.begin(), packed.end()), reference});
  }
  return runs;
}

// The script with each #include line replaced by the script it names; false with a message when
// one is not found.
bool ExpandIncludes(const std::string& text, const std::vector<std::string>& folders, std::vector<std::string>* inputs,
                    std::string* out, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, 8, "#include") != 0) {
      *out += line + "\n";
      continue;
    }
    size_t open = line.find('"'), close = line.rfind('"');
    std::string name = open < close ? line.substr(open + 1, close - open - 1) : "";
    std::string path = name.empty() ? "" : FindFile(name, folders), included;
    if (path.empty() || !ReadFile(path, &included)) {
      *error = "included script \"" + name + "\" not found";
      return false;
    }
    inputs->push_back(path);
    if (!ExpandIncludes(included, folders, inputs, out, error)) return false;
  }
  return true;
}

bool OtherLanguage(unsigned lang) {
  return PRIMARYLANGID(lang) != LANG_NEUTRAL && PRIMARYLANGID(lang) != LANG_ENGLISH;
}

void PutWord(std::string* out, uint32_t word) {
  for (int i = 0; i < 4; ++i) *out += (char)(word >> (8 * i));
}

// FNV-1a over the resources' bytes, each after its size.
uint32_t Stamp(const std::vector<std::string>& contents) {
  uint32_t h = 2166136261u;
  for (const std::string& bytes : contents) {
    std::string sized;
    PutWord(&sized, (uint32_t)bytes.size());
    for (unsigned char c : sized + bytes) h = (h ^ c) * 16777619u;
  }
  return h;
}

// Takes the resources and strings in other languages out of the script and writes each
// language's file of them, each resource packed against the one of its type and name left in the
// table; false with a message when one has none.
bool WriteLanguageFiles(const std::string& folder, RcScript* script, std::vector<std::string>* contents,
                        std::string* error) {
  RcScript kept = *script;
  kept.files.clear();
  std::vector<std::string> keptContents;
  std::vector<size_t> moved;
  for (size_t i = 0; i < script->files.size(); ++i) {
    if (OtherLanguage(script->files[i].lang)) {
      moved.push_back(i);
    } else {
      kept.files.push_back(script->files[i]);
      keptContents.push_back((*contents)[i]);
    }
  }
  struct Entry {
    uint32_t of, lang;
    std::string bytes, packed;
  };
  struct Language {
    std::vector<Entry> entries;
    std::vector<RcString> strings;
  };
  std::map<std::string, Language> files;
  kept.strings.clear();
  for (const RcString& string : script->strings) {
    const char* code = w32_language_code((LANGID)string.lang);
    if (!OtherLanguage(string.lang)) {
      kept.strings.push_back(string);
    } else if (code) {
      files[code].strings.push_back(string);
    } else {
      *error = "string " + std::to_string(string.id) + " is in a language without a code";
      return false;
    }
  }
  for (size_t i : moved) {
    const RcFileResource& r = script->files[i];
    size_t of = 0;
    while (of < kept.files.size() && !(SameKey(kept.files[of].type, r.type) && SameKey(kept.files[of].name, r.name))) ++of;
    const char* code = w32_language_code((LANGID)r.lang);
    if (of == kept.files.size() || !code) {
      *error = "line " + std::to_string(r.line) + ": \"" + r.file + "\" has no English resource to stand beside";
      return false;
    }
    const std::string& bytes = (*contents)[i];
    std::vector<uint8_t> packed = pack_files({std::vector<uint8_t>(bytes.begin(), bytes.end())},
                                             std::vector<uint8_t>(keptContents[of].begin(), keptContents[of].end()));
    files[code].entries.push_back({(uint32_t)of, r.lang, bytes, std::string(packed.begin(), packed.end())});
  }
  uint32_t stamp = Stamp(keptContents);
  for (const auto& [code, language] : files) {
    std::string out;
    PutWord(&out, W32_RESOURCE_FILE_MAGIC);
    PutWord(&out, stamp);
    PutWord(&out, (uint32_t)language.entries.size());
    PutWord(&out, (uint32_t)language.strings.size());
    for (const Entry& e : language.entries) {
      PutWord(&out, e.of);
      PutWord(&out, e.lang);
      PutWord(&out, (uint32_t)e.bytes.size());
      PutWord(&out, (uint32_t)e.packed.size());
    }
    for (const RcString& string : language.strings) {
      PutWord(&out, string.id);
      PutWord(&out, string.lang);
      PutWord(&out, (uint32_t)string.text.size());
    }
    for (const Entry& e : language.entries) out += e.packed;
    for (const RcString& string : language.strings) out += string.text;
    if (!WriteText(folder + "/" + code + ".bin", out)) {
      *error = folder + "/" + code + ".bin cannot be written";
      return false;
    }
  }
  *script = kept;
  *contents = keptContents;
  return true;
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
  const char* program = argv[0];
  bool packed = argc > 1 && std::string(argv[1]) == "--packed";
  if (packed) {
    --argc;
    ++argv;
  }
  std::string languageFolder;
  if (packed && argc > 2 && std::string(argv[1]) == "--languages") {
    languageFolder = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 4) {
    fprintf(stderr, "usage: %s [--packed [--languages <out-folder>]] <script.rc> <output.cpp> <depfile> <folder>...\n",
            program);
    return 2;
  }
  std::string scriptPath = argv[1];
  std::vector<std::string> folders(argv + 4, argv + argc);
  std::string raw, text, error;
  RcScript script;
  std::vector<std::string> inputs = {scriptPath}, contents;
  if (!ReadFile(scriptPath, &raw)) {
    fprintf(stderr, "%s: cannot be read\n", scriptPath.c_str());
    return 1;
  }
  if (!ExpandIncludes(raw, folders, &inputs, &text, &error) || !ReadRcScript(text, &script, &error)) {
    fprintf(stderr, "%s: %s\n", scriptPath.c_str(), error.c_str());
    return 1;
  }

  if (packed) GroupLanguages(&script);
  std::string out = "// Written by tintamo_rc from " + scriptPath + "; do not edit.\n"
                    "#include \"kernel32/resource_table.h\"\n\n";
  for (const RcFileResource& r : script.files) {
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
    contents.push_back(bytes);
  }
  if (!languageFolder.empty() && !WriteLanguageFiles(languageFolder, &script, &contents, &error)) {
    fprintf(stderr, "%s: %s\n", scriptPath.c_str(), error.c_str());
    return 1;
  }
  std::vector<PackedRun> runs;
  if (packed) runs = PackRuns(script, contents);
  std::vector<std::string> runOf(contents.size(), "NULL");
  for (size_t n = 0; n < runs.size(); ++n) {
    std::string name = "run" + std::to_string(n);
    out += "alignas(8) static const unsigned char " + name + "_data[] =\n    " + Literal(runs[n].bytes) + ";\n";
    out += "static W32PackedRun " + name + " = {" + name + "_data, " + std::to_string(runs[n].bytes.size()) + ", " +
           std::to_string(runs[n].first) + ", " + std::to_string(runs[n].count) + ", NULL, " +
           (runs[n].reference < 0 ? "NULL" : "&w32_resources[" + std::to_string(runs[n].reference) + "]") + "};\n";
    for (size_t i = runs[n].first; i < runs[n].first + runs[n].count; ++i) runOf[i] = "&" + name;
  }
  std::string table = "const W32Resource w32_resources[] = {\n";
  for (size_t i = 0; i < script.files.size(); ++i) {
    const RcFileResource& r = script.files[i];
    std::string data = "NULL";
    if (runOf[i] == "NULL") {
      data = "data" + std::to_string(i);
      out += "alignas(8) static const unsigned char " + data + "[] =\n    " + Literal(contents[i]) + ";\n";
    }
    table += "    {" + CName(r.type) + ", " + std::to_string(r.type.id) + ", " + CName(r.name) + ", " +
             std::to_string(r.name.id) + ", " + std::to_string(r.lang) + ", " + data + ", " +
             std::to_string(contents[i].size()) + ", " + runOf[i] + "},\n";
  }
  if (script.files.empty()) table += "    {NULL, 0, NULL, 0, 0, NULL, 0, NULL},\n";
  out += "\n" + table + "};\nconst DWORD w32_resource_count = " + std::to_string(script.files.size()) + ";\n\n";
  out += "const W32String w32_strings[] = {\n";
  for (const RcString& s : script.strings)
    out += "    {" + std::to_string(s.id) + ", " + std::to_string(s.lang) + ", " + Literal(s.text) + ", " +
           std::to_string(s.text.size()) + "},\n";
  if (script.strings.empty()) out += "    {0, 0, NULL, 0},\n";
  out += "};\nconst DWORD w32_string_count = " + std::to_string(script.strings.size()) + ";\n";
  out += "const DWORD w32_resource_stamp = " + std::to_string(Stamp(contents)) + "u;\n";

  std::string depfile = DepfileEscape(argv[2]) + ":";
  for (const std::string& input : inputs) depfile += " \\\n  " + DepfileEscape(input);
  if (!WriteText(argv[2], out) || !WriteText(argv[3], depfile + "\n")) {
    fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
