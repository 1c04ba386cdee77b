// Every row of the asset table against the formats the program needs.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "asset_list.h"
#include "assets_test_dirs.h"

namespace {

// Reads the resource list and the asset folders afresh on each call, so no test depends on
// another. A parse error is recorded as a failure, but the caller still gets the rows of the
// entries read so far.
std::vector<AssetRow> Rows() {
  std::vector<RcEntry> entries;
  std::string error;
  EXPECT_TRUE(ParseRc(ResourceList(), entries, error)) << error;
  return ListAssets(entries, {AssetDir(), std::string(TINTAMO_RESOURCE_SRC)}, PlayDir());
}

struct Size {
  int width, height;
};

// Serves two tests: the keys are names that must exist in the resource list, the values the sizes
// their bitmaps must have. A bitmap added to the resources under a name needs an entry here, or
// both tests fail.
const std::map<std::string, Size> NamedBitmaps = {
    {"TopBottomBorder", {800, 140}}, {"LeftRightBorder", {140, 460}}, {"DotPattern", {8, 8}},
    {"DotPatternShadow", {8, 8}},    {"Titles", {140, 510}},          {"IntroBackGrd", {360, 360}},
    {"IntroScr", {332, 212}},        {"CopyRight", {320, 55}},        {"QuitBtn", {96, 45}},
    {"QuitBtnDn", {96, 45}},         {"PrintBtn", {79, 45}},          {"PrintBtnDn", {79, 45}},
    {"ClearBtn", {79, 45}},          {"ClearBtnDn", {79, 45}},        {"InfoBtn", {96, 45}},
    {"InfoBtnDn", {96, 45}},         {"UpBtn", {53, 45}},             {"UpBtnDn", {53, 45}},
    {"DownBtn", {53, 45}},           {"DownBtnDn", {53, 45}},         {"OKButtonUp", {96, 46}},
    {"OKButtonDown", {96, 46}},      {"AboutTextFrame", {324, 265}},  {"AboutUp", {208, 46}},
    {"AboutDown", {208, 46}},        {"PrintOptUp", {208, 46}},       {"PrintOptDown", {208, 46}},
    {"DoneBtnUp", {208, 46}},        {"DoneBtnDown", {208, 46}},      {"EndingScrn", {800, 600}},
    {"EndingScrnNotKept", {800, 600}},
    {"QuitBtnUpEnd", {96, 46}},      {"QuitBtnDnEnd", {96, 46}},      {"PrintOptions", {248, 133}}};

// Required sample width and length range (seconds) of each clip.
struct ClipFormat {
  // Both ends of the id range, and both limits of the length, are inclusive.
  int first, last, bits;
  double shortest, longest;
};
// The ranges cover ids 1 to 38 without gap or overlap, so each clip meets exactly one entry. The
// count at the end of the clip test relies on this.
const ClipFormat Clips[] = {{1, 4, 16, 0.447, 0.454},  {5, 34, 8, 0.417, 0.469}, {35, 35, 16, 0.0495, 0.0505},
                            {36, 36, 16, 0.0485, 0.0495}, {37, 37, 16, 0.4085, 0.4095}, {38, 38, 16, 0.1045, 0.1055}};

// Entry i is the text of string i + 1. Strings 40 to 43 are checked for presence only, not for
// their wording.
const char* const Strings[12] = {
    "Start Up", "Could not start timer.",
    ("This program is designed to run full-screen at 800x600 resolution.  Change your display to this setting and "
     "then restart the program."),
    "Video Display Message", "Tintamo", "This is not a bitmap file.", "This is not a Tintamo page.",
    "The file %s is missing.", "All of the Tintamo pages are missing or damaged. The program is unusable.",
    "The page %s could not be saved: the disk is full.", "The page %s could not be saved: the folder is read-only.",
    "The page %s could not be saved."};

}  // namespace

TEST(AssetTable, EveryResourceIsNamedOnceAndEveryFileReads) {
  std::map<std::string, int> seen;
  for (const AssetRow& row : Rows()) {
    EXPECT_TRUE(row.readable) << FormatAssetRow(row);
    // The kind is part of the key because numbers repeat between kinds: WAVE 1 and STRING 1 are
    // different resources.
    seen[row.kind + " " + row.name]++;
  }
  // Duplicates have to be caught here, as the set of names compared below would hide them.
  for (const auto& s : seen) EXPECT_EQ(s.second, 1) << s.first;
  std::set<std::string> expected;
  for (const auto& b : NamedBitmaps) expected.insert("BITMAP " + b.first);
  for (int id = 91; id <= 98; id++) expected.insert("BITMAP " + std::to_string(id));
  for (int id = 101; id <= 324; id++) expected.insert("BITMAP " + std::to_string(id));
  for (int id = 1; id <= 38; id++) expected.insert("WAVE " + std::to_string(id));
  for (int id = 1; id <= 12; id++) expected.insert("STRING " + std::to_string(id));
  for (int id = 40; id <= 43; id++) expected.insert("STRING " + std::to_string(id));
  expected.insert("CURSOR EditCursor");
  expected.insert("ICON TNTIcon");
  // The working folder's files are told apart by name: one containing ".mid" is expected as MIDI,
  // the others as PAGE.
  for (const char* name : WorkingFolderFiles)
    expected.insert(std::string(std::string(name).find(".mid") != std::string::npos ? "MIDI " : "PAGE ") + name);
  std::set<std::string> got;
  for (const auto& s : seen) got.insert(s.first);
  // Equality works both ways: a resource that is missing fails, and so does one that is not listed
  // above.
  EXPECT_EQ(got, expected);
}

TEST(AssetTable, BitmapsHaveTheirSizesInEightBitsUncompressedBottomUp) {
  for (const AssetRow& row : Rows()) {
    if (row.kind != "BITMAP") continue;
    // Bitmaps without an entry in the table, such as the numbered ones, must be 46 x 90. The count
    // comes first because at() throws for an unknown name.
    Size want = NamedBitmaps.count(row.name) ? NamedBitmaps.at(row.name) : Size{46, 90};
    EXPECT_EQ(row.width, want.width) << row.name;
    EXPECT_EQ(row.height, want.height) << row.name;
    EXPECT_EQ(row.bitCount, 8) << row.name;
    EXPECT_EQ(row.compression, 0) << row.name;
    EXPECT_TRUE(row.bottomUp) << row.name;
  }
}

TEST(AssetTable, ClipsAreMonoPcmAt22050WithTheirWidthsAndLengths) {
  int checked = 0;
  for (const AssetRow& row : Rows()) {
    if (row.kind != "WAVE") continue;
    int id = std::stoi(row.name);
    for (const ClipFormat& f : Clips) {
      if (id < f.first || id > f.last) continue;
      checked++;
      EXPECT_EQ(row.formatTag, 1) << id;
      EXPECT_EQ(row.channels, 1) << id;
      EXPECT_EQ(row.sampleRate, 22050) << id;
      // 44 bytes is the plainest WAVE layout: 12 for the RIFF header, 24 for the format chunk and
      // 8 for the head of the data chunk, with no other chunk before the samples.
      EXPECT_EQ(row.headerBytes, 44) << id;
      EXPECT_EQ(row.bitCount, f.bits) << id;
      EXPECT_GE(row.seconds, f.shortest) << id;
      EXPECT_LE(row.seconds, f.longest) << id;
    }
  }
  // The expectations above run only for clips that are found and fall in a range. Without this
  // count, an empty list would pass.
  EXPECT_EQ(checked, 38);
}

TEST(AssetTable, CursorIconStringsPagesAndMusic) {
  std::map<std::string, AssetRow> byName;
  // Looking up a name that is absent adds an empty row instead of stopping the test. The
  // references taken below stay valid even so, since inserting into a std::map does not move its
  // elements.
  for (const AssetRow& row : Rows()) byName[row.kind + " " + row.name] = row;
  const AssetRow& cursor = byName["CURSOR EditCursor"];
  EXPECT_EQ(cursor.width, 32);
  EXPECT_EQ(cursor.height, 32);
  EXPECT_EQ(cursor.bitCount, 1);
  EXPECT_EQ(cursor.hotX, 0);
  EXPECT_EQ(cursor.hotY, 0);
  EXPECT_EQ(byName["ICON TNTIcon"].iconSizes, (std::vector<int>{16, 32, 48}));
  for (int id = 1; id <= 12; id++) EXPECT_EQ(byName["STRING " + std::to_string(id)].text, Strings[id - 1]) << id;
  // Relies on the six pages coming first in WorkingFolderFiles, before the music.
  for (int i = 0; i < 6; i++) {
    const AssetRow& page = byName[std::string("PAGE ") + WorkingFolderFiles[i]];
    EXPECT_EQ(page.width, 660) << page.name;
    EXPECT_EQ(page.height, 460) << page.name;
    EXPECT_EQ(page.bitCount, 1) << page.name;
    EXPECT_EQ(page.blankFlag, 1) << page.name;
  }
  const AssetRow& music = byName["MIDI kroma7.mid"];
  EXPECT_EQ(music.midiFormat, 1);
  EXPECT_GE(music.midiTracks, 4);
  EXPECT_GE(music.seconds, 60);
  EXPECT_LE(music.seconds, 120);
}

// The rc reader refuses what the resource compilers would not take the same way.
TEST(AssetTable, ResourceListReaderRefusesBrokenLines) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"LANGUAGE 9, 1\n// note\nDotPattern BITMAP \"dots.bmp\" // tile\n", true},
      {"STRINGTABLE\nBEGIN\n  1, \"Start Up\"\nEND\n", true},
      {"DotPattern BITMAP dots.bmp\n", false},        // file name not quoted
      {"STRINGTABLE\nBEGIN\n  1, \"Start Up\"\n", false},  // no END
      {"STRINGTABLE\n  1, \"Start Up\"\nEND\n", false},    // no BEGIN
  };
  // One file is rewritten for each case; opening it with "w" drops the previous text.
  std::string path = testing::TempDir() + "/broken.rc";
  for (const auto& c : cases) {
    FILE* f = fopen(path.c_str(), "w");
    fputs(c.text, f);
    // Closing flushes the text to disk, so it has to come before the file is parsed.
    fclose(f);
    std::vector<RcEntry> entries;
    std::string error;
    EXPECT_EQ(ParseRc(path, entries, error), c.ok) << c.text;
    // A refusal must also name the file, so that the message tells where to look.
    if (!c.ok) { EXPECT_NE(error.find("broken.rc"), std::string::npos) << error; }
  }
}
