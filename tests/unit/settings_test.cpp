// The parents' settings file: what each value gives, and the defaults for what cannot be read.
#include "shell/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "assets_test_dirs.h"
#include "file_contents.h"
#include "work_folder.h"

namespace {
// Checks the settings loader by writing ini text to disk, running LoadSettings and comparing the
// global Settings with what the text should give. Load is the one way in, and it writes to a
// relative path, so a WorkFolder has to be alive before it is called. The first test goes through
// a table of texts, good and bad. The second loads the shipped file, then an edited copy of it, to
// show that its keys are really read.
ParentSettings Load(const char* text) {
  // Null writes nothing, which makes the row without a file. Binary mode keeps \r\n and stray
  // bytes as they stand, and the temporary stream closes at the end of the statement, before the
  // file is read.
  if (text) std::ofstream("tintamo.ini", std::ios::binary) << text;
  LoadSettings();
  return Settings;
}
}  // namespace

TEST(Settings, EachKeyGivesItsSetting) {
  // Each row states all the settings, so a key that disturbs another one fails too. Seconds become
  // milliseconds: 2.25 gives 2250, and 0,75 gives 750 with a comma as the point. 0.1 would be 100
  // and is raised to 500; a huge number ends at 5000.
  struct Case {
    const char* file;
    BOOL bEffects, bMusic, bLetters;
    AccessMode nAccess;
    UINT uScanMs;
    const char* language;
  } cases[] = {
      {nullptr, TRUE, TRUE, TRUE, ACCESS_OFF, 1500, ""},  // no file
      {"[Sound]\nEffects=0\nMusic=0\n[Keys]\nLetters=0\n", FALSE, FALSE, FALSE, ACCESS_OFF, 1500, ""},
      {"[sound]\r\nmusic = 0\r\n", TRUE, FALSE, TRUE, ACCESS_OFF, 1500, ""},
      {"[Access]\nMode=Keys\n", TRUE, TRUE, TRUE, ACCESS_KEYS, 1500, ""},
      {"[Access]\nMode=scan\nScanSeconds=2.25\n", TRUE, TRUE, TRUE, ACCESS_SCAN, 2250, ""},
      {"[Access]\nScanSeconds=0,75\n", TRUE, TRUE, TRUE, ACCESS_OFF, 750, ""},
      {"[Access]\nScanSeconds=3\n", TRUE, TRUE, TRUE, ACCESS_OFF, 3000, ""},
      {"[Access]\nScanSeconds=0.1\n", TRUE, TRUE, TRUE, ACCESS_OFF, 500, ""},     // clamped
      {"[Access]\nScanSeconds=99999999999\n", TRUE, TRUE, TRUE, ACCESS_OFF, 5000, ""},
      {"[Language]\nName=fr\n", TRUE, TRUE, TRUE, ACCESS_OFF, 1500, "fr"},
      // What cannot be read keeps the default: words, signs, a second point, an unknown mode.
      {"[Sound]\nEffects=off\nMusic=-1\n[Access]\nMode=fast\nScanSeconds=1.5.2\n", TRUE, TRUE, TRUE, ACCESS_OFF,
       1500, ""},
      {"[Access]\nScanSeconds=two\n[Keys]\nLetters=\n", TRUE, TRUE, TRUE, ACCESS_OFF, 1500, ""},
      {"\x01\x02garbage\xff\n=\n[\n]]]\nEffects=0\n", TRUE, TRUE, TRUE, ACCESS_OFF, 1500, ""},
      {"[Sound]\nEffects=2\nUnknown=0\n[Other]\nMusic=0\n", TRUE, TRUE, TRUE, ACCESS_OFF, 1500, ""},
  };
  for (const Case& c : cases) {
    // A new folder for each row, so no tintamo.ini is left over from another.
    WorkFolder folder;
    ParentSettings s = Load(c.file);
    const char* file = c.file ? c.file : "(none)";
    EXPECT_EQ(c.bEffects, s.bEffects) << file;
    EXPECT_EQ(c.bMusic, s.bMusic) << file;
    EXPECT_EQ(c.bLetters, s.bLetters) << file;
    EXPECT_EQ(c.nAccess, s.nAccess) << file;
    EXPECT_EQ(c.uScanMs, s.uScanMs) << file;
    EXPECT_STREQ(c.language, s.szLanguage) << file;
  }
}

// The commented file that ships with the programs: every value at its default, and each key one
// the program reads (changed, it changes the setting).
TEST(Settings, TheShippedFileHoldsTheDefaultsUnderTheKeysTheProgramReads) {
  const std::string shipped = FileContents(PlayDir() + "/tintamo.ini");
  // Also proves the \r\n line ends, which the "Name=\r" edit below relies on.
  ASSERT_NE(shipped.find("\r\n[Sound]\r\n"), std::string::npos);
  WorkFolder folder;
  ParentSettings s = Load(shipped.c_str());
  EXPECT_TRUE(s.bEffects && s.bMusic && s.bLetters);
  EXPECT_EQ(s.nAccess, ACCESS_OFF);
  EXPECT_EQ(s.uScanMs, SCAN_MS_DEFAULT);
  EXPECT_STREQ(s.szLanguage, "");

  std::string changed = shipped;
  // The \r ties the match to an empty Name value at the end of its line.
  for (auto [from, to] : {std::pair<std::string, std::string>{"Effects=1", "Effects=0"}, {"Music=1", "Music=0"},
                          {"Letters=1", "Letters=0"}, {"Mode=off", "Mode=scan"}, {"ScanSeconds=1.5", "ScanSeconds=4"},
                          {"Name=\r", "Name=pl\r"}}) {
    size_t at = changed.find(from);
    // Has to stop the test: replace throws when given npos. Only the first match is changed, so a
    // comment with the same text above the key would be edited instead.
    ASSERT_NE(at, std::string::npos) << from;
    changed.replace(at, from.size(), to);
  }
  // Same folder as before; opening the stream again truncates the first file.
  s = Load(changed.c_str());
  EXPECT_FALSE(s.bEffects || s.bMusic || s.bLetters);
  EXPECT_EQ(s.nAccess, ACCESS_SCAN);
  EXPECT_EQ(s.uScanMs, 4000u);
  EXPECT_STREQ(s.szLanguage, "pl");
}
