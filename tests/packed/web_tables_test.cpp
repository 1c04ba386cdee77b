// The browser build's tables, packed, against what they were made from: every resource, of the
// table or of the language files beside it, through FindResourceExA/LockResource byte for byte the
// file the desktop builds compile in, each language's strings in its file, and every
// glyph the table draws (printable ASCII, which holds every text of the sources, and the letters
// of the translations) the pixels FreeType gives.
#include <windows.h>

#include "build_folders.h"
#include "file_contents.h"
#include "gdi32/font.h"
#include "drv/font_face.h"
#include "gdi32/glyph_table.h"
#include "kernel32/code_page.h"
#include "codec/packed_data.h"
#include "kernel32/locale.h"
#include "kernel32/resource.h"
#include "kernel32/resource_table.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {
// The file of a resource as the resource script names it, from the build's assets or beside
// the script, as the resource compiler looks for it.
std::string ResourceFile(const std::string& name) {
  for (std::string folder : {AssetDir(), std::string(TINTAMO_RESOURCE_SRC)}) {
    struct stat st;
    std::string path = folder + "/" + name;
    if (stat(path.c_str(), &st) == 0) return FileContents(path);
  }
  return std::string();
}

struct ScriptFile {
  std::string type, name, file;
  unsigned lang;
};

// The files of the script's lines such as `Titles BITMAP "Titles.bmp"` and those of the scripts
// it includes, in order, with the language of the LANGUAGE statement above each.
std::vector<ScriptFile> ScriptFiles(const std::string& text) {
  std::istringstream script(text);
  std::vector<ScriptFile> files;
  std::string line;
  static unsigned lang = 0;
  while (std::getline(script, line)) {
    unsigned primary, sub;
    if (sscanf(line.c_str(), "LANGUAGE %i, %i", &primary, &sub) == 2) lang = sub << 10 | primary;
    size_t open = line.find('"'), close = line.rfind('"');
    if (line.empty() || line[0] == '/' || open == std::string::npos || close <= open) continue;
    if (line.compare(0, 8, "#include") == 0) {
      auto included = ScriptFiles(ResourceFile(line.substr(open + 1, close - open - 1)));
      files.insert(files.end(), included.begin(), included.end());
      continue;
    }
    std::istringstream words(line);
    std::string name, type;
    words >> name >> type;
    if (type == "BITMAP" || type == "WAVE" || type == "CURSOR" || type == "ICON")
      files.push_back({type, name, line.substr(open + 1, close - open - 1), lang});
  }
  return files;
}
// The letters outside ASCII of the translation tables' texts (UTF-8, the last column).
std::set<unsigned> TableLetters() {
  std::set<unsigned> letters;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TINTAMO_RESOURCE_SRC) + "/lang")) {
    std::istringstream table(FileContents(entry.path()));
    for (std::string line; std::getline(table, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::string text = line.substr(line.rfind('\t') + 1);
      for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
        unsigned u = length == 1 ? c : length == 2 ? c & 0x1F : c & 0x0F;
        for (int k = 1; k < length; ++k) u = u << 6 | ((unsigned char)text[i + k] & 0x3F);
        if (u >= 0x80) letters.insert(u);
        i += length;
      }
    }
  }
  return letters;
}
}  // namespace

std::vector<std::string> LanguageFiles() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(TINTAMO_LANGUAGE_DIR)) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  return paths;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every resource of the script, the English ones from the table and the others from the
// language files (added first, after files that must add nothing), byte for byte its file.
TEST(WebTables, EveryResourceUnpacksToItsFile) {
  auto files = ScriptFiles(FileContents(std::string(TINTAMO_RESOURCE_SRC) + "/tintamo.rc"));
  size_t english = 0;
  for (const ScriptFile& f : files) english += PRIMARYLANGID(f.lang) == LANG_ENGLISH || PRIMARYLANGID(f.lang) == 0;
  ASSERT_EQ(w32_resource_count, english);
  ASSERT_LT(english, files.size());
  HINSTANCE instance = GetModuleHandleA(NULL);
  std::vector<std::string> languages = LanguageFiles();
  ASSERT_EQ(7u, languages.size());
  // A file made for another table, cut short, grown or missing adds nothing.
  std::string good = FileContents(languages[0]), stale = good, grown = good + "x";
  stale[4] ^= 1;
  const std::string bad = ::testing::TempDir() + "/bad-language.bin";
  for (const std::string& bytes : {stale, good.substr(0, good.size() - 1), grown, good.substr(0, 10)}) {
    WriteBytes(bad, bytes);
    EXPECT_FALSE(w32_add_resources(bad.c_str()));
  }
  EXPECT_FALSE(w32_add_resources((bad + ".none").c_str()));
  const ScriptFile* translated = nullptr;
  for (const ScriptFile& f : files)
    if (PRIMARYLANGID(f.lang) != LANG_ENGLISH && PRIMARYLANGID(f.lang) != 0) translated = &f;
  ASSERT_TRUE(translated);
  EXPECT_EQ(nullptr, FindResourceExA(instance, translated->type == "WAVE" ? "WAVE" : RT_BITMAP,
                                     translated->name.c_str(), (WORD)translated->lang));

  for (const std::string& path : languages) ASSERT_TRUE(w32_add_resources(path.c_str())) << path;
  int packed = 0;
  for (const ScriptFile& line : files) {
    LPCSTR type = line.type == "WAVE" ? "WAVE" : line.type == "BITMAP" ? RT_BITMAP : line.type == "ICON" ? RT_ICON : RT_CURSOR;
    std::string name = isdigit((unsigned char)line.name[0]) ? "#" + line.name : line.name;
    std::string file = ResourceFile(line.file);
    ASSERT_FALSE(file.empty()) << line.file;
    if (line.type == "BITMAP") file.erase(0, 14);
    HRSRC found = FindResourceExA(instance, type, name.c_str(), (WORD)line.lang);
    ASSERT_NE(nullptr, found) << line.file << " " << line.lang;
    const char* data = (const char*)LockResource(LoadResource(instance, found));
    ASSERT_NE(nullptr, data) << line.file;
    ASSERT_EQ(file.size(), SizeofResource(instance, found)) << line.file;
    EXPECT_TRUE(file == std::string(data, file.size())) << line.file;
  }
  for (DWORD i = 0; i < w32_resource_count; ++i) packed += w32_resources[i].packed != nullptr;
  // The colour buttons and the clips at least are packed.
  EXPECT_GE(packed, 224 + 38);
}

// The strings of each language come with its file: every string English has, in that language
// where the thread speaks it, and one at least worded otherwise.
TEST(WebTables, EachLanguageFileHoldsItsStrings) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  for (const std::string& path : LanguageFiles()) w32_add_resources(path.c_str());
  std::set<UINT> ids;
  for (DWORD i = 0; i < w32_string_count; ++i) {
    EXPECT_EQ(LANG_ENGLISH, PRIMARYLANGID(w32_strings[i].lang)) << w32_strings[i].id;
    ids.insert(w32_strings[i].id);
  }
  ASSERT_FALSE(ids.empty());
  char english[600], text[600];
  for (const char* code : {"fr", "de", "es", "it", "pt", "nl", "pl"}) {
    SCOPED_TRACE(code);
    int differ = 0;
    for (UINT id : ids) {
      SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
      LoadStringA(instance, id, english, sizeof english);
      SetThreadUILanguage(w32_langid_of_locale(code));
      ASSERT_GT(LoadStringA(instance, id, text, sizeof text), 0) << id;
      differ += strcmp(english, text) != 0;
    }
    EXPECT_GT(differ, 0);
  }
  SetThreadUILanguage(0);
}

TEST(WebTables, EveryGlyphIsFreeTypes) {
  ASSERT_GT(glyph_table_face_count, 0);
  for (int i = 0; i < glyph_table_face_count; ++i) {
    const GlyphTableFace& t = glyph_table_faces[i];
    SCOPED_TRACE((t.bold ? "bold " : "regular ") + std::to_string(t.em));
    // Unpacked as the browser build's font_face_table.cpp unpacks them.
    std::vector<PlaneSize> planes;
    for (int i = 0; i < t.count; ++i) planes.push_back(PlaneSize{t.glyphs[i].width, t.glyphs[i].height});
    std::vector<uint8_t> block;
    ASSERT_TRUE(unpack_planes(t.coverage, t.coverage_size, planes, &block));
    FontFile file;
    FontFace* face = font_face_open("arial", t.bold, t.em, &file);
    ASSERT_NE(nullptr, face);
    std::set<unsigned> letters = TableLetters();
    ASSERT_FALSE(letters.empty());
    std::set<unsigned> bytes;  // every character of both code pages is in the table
    for (unsigned page : {1252u, 1250u})
      for (int b = 0; b < 256; ++b)
        if (unsigned c = w32_code_page_char(page, (unsigned char)b)) bytes.insert(c);
    for (int i = 0; i < t.count; ++i) bytes.erase(t.chars[i]);
    EXPECT_TRUE(bytes.empty()) << *bytes.begin();
    for (int i = 0; i < t.count; ++i) {
      unsigned ch = t.chars[i];
      if (i) { ASSERT_LT(t.chars[i - 1], ch); }
      const GlyphImage& g = font_face_glyph(face, ch);
      const GlyphRecord& r = t.glyphs[i];
      // Every character measures as FreeType measures it; printable ASCII and the translations'
      // letters are drawn as FreeType draws them, and every other character draws nothing.
      EXPECT_EQ(g.advance, r.advance) << ch;
      EXPECT_EQ(g.pen_advance, r.pen_advance) << ch;
      if ((ch < ' ' || ch > '~') && !letters.count(ch)) {
        EXPECT_TRUE(r.width == 0 && r.height == 0) << ch;
        continue;
      }
      EXPECT_EQ(g.left, r.left) << ch;
      EXPECT_EQ(g.top, r.top) << ch;
      ASSERT_EQ(g.width, r.width) << ch;
      ASSERT_EQ(g.height, r.height) << ch;
      EXPECT_TRUE(std::vector<uint8_t>(block.begin() + r.offset, block.begin() + r.offset + g.coverage.size()) ==
                  g.coverage)
          << ch;
    }
    font_face_close(face);
  }
}

// Every character the program's texts can hold is one the table draws: the sources of the system
// and of the layer hold no other byte, and no escape of one, so no text of theirs can.
TEST(WebTables, TheProgramsTextsAreCharactersTheTableDraws) {
  std::vector<std::string> sources;
  for (const char* dir : {"src", "w32"}) {
    for (auto it = std::filesystem::recursive_directory_iterator(std::string(TINTAMO_SOURCE_DIR) + "/" + dir);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && it->path().filename() == "node_modules") it.disable_recursion_pending();
      std::string ext = it->path().extension().string();
      if (it->is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".rc")) sources.push_back(it->path());
    }
  }
  ASSERT_GT(sources.size(), 100u);
  std::regex escape(R"(\\(x[89a-fA-F][0-9a-fA-F]|[23][0-7][0-7]))");
  for (const std::string& path : sources) {
    std::string text = FileContents(path);
    for (unsigned char c : text)
      EXPECT_TRUE(c == '\t' || c == '\n' || c == '\r' || (c >= ' ' && c < 127)) << path << ": " << (int)c;
    EXPECT_FALSE(std::regex_search(text, escape)) << path;
  }
}
