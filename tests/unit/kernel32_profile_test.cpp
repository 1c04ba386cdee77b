// The initialisation file calls: which file a name opens, the lookups, the buffer and the errors.
#include <windows.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "work_folder.h"

namespace {
// Binary mode keeps the \r\n and \n of the test data as written. The temporary stream closes at
// the end of the statement, so the file is complete before a lookup opens it.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// size must be from 1 to 64: more would overrun the buffer, and with 0 nothing is written, so
// strlen would find no zero among the # marks. Each call also checks that the returned length
// leaves out the closing zero.
std::string Read(LPCSTR section, LPCSTR key, LPCSTR fallback, LPCSTR file, DWORD size = 64, DWORD* length = nullptr) {
  char buffer[64];
  memset(buffer, '#', sizeof buffer);
  DWORD got = GetPrivateProfileStringA(section, key, fallback, buffer, size, file);
  if (length) *length = got;
  EXPECT_EQ(strlen(buffer), got) << key;
  return buffer;
}
}  // namespace

TEST(Kernel32Profile, LooksUpKeysAsTheSettingsFileWritesThem) {
  // Must come before the first Write: it makes its folder the working folder, which the relative
  // names here depend on.
  WorkFolder folder;
  Write("tintamo.ini",
        "; Tintamo's settings\r\n"
        "[Sound]\r\n"
        "; 0: no sound effects\r\n"
        "Effects = 0\r\n"
        "Music=1\r\n"
        "\r\n"
        "[access]\n"
        "mode = \"scan\"\n"
        "ScanSeconds=2.5 ; seconds\n"
        "[Language]\n"
        "Name=\n"
        "[Sound]\n"
        "Music=0\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Sound", "Effects", "0"},  {"SOUND", "music", "1"},  // the first [Sound] holds
      {"Access", "Mode", "scan"}, {"Access", "ScanSeconds", "2.5 ; seconds"},
      {"Language", "Name", ""},   {"Sound", "Letters", "dflt"},
      {"Keys", "Letters", "dflt"}, {"Sound", "; 0: no sound effects", "dflt"},
  };
  // Sections and keys match in any case, blanks around the = and a pair of quotes are dropped, and
  // a semicolon starts a comment only at the start of a line. A key with an empty value counts as
  // found and gives "", not the default.
  for (const Case& c : cases) EXPECT_EQ(c.value, Read(c.section, c.key, "dflt", ".\\tintamo.ini")) << c.key;
  // Each default differs from the expected number, so a failed lookup cannot pass for a value
  // read.
  EXPECT_EQ(0u, GetPrivateProfileIntA("Sound", "Effects", 1, ".\\tintamo.ini"));
  EXPECT_EQ(1u, GetPrivateProfileIntA("Sound", "Music", 0, ".\\tintamo.ini"));
  // Reading stops at the first character that is no digit: "2.5 ; seconds" gives 2.
  EXPECT_EQ(2u, GetPrivateProfileIntA("Access", "ScanSeconds", 9, ".\\tintamo.ini"));
  // As a string this empty value was returned as it is; as a number it gives the default.
  EXPECT_EQ(9u, GetPrivateProfileIntA("Language", "Name", 9, ".\\tintamo.ini"));
}

// A name with no folder is one of the Windows folder; a path with one is taken from the working folder.
TEST(Kernel32Profile, AFileNameOpensTheFileItsFolderSays) {
  WorkFolder folder;
  ASSERT_EQ(0, mkdir("sub", 0700));
  Write("here.ini", "[S]\nk=here\n");
  Write("sub/deeper.ini", "[S]\nk=deeper\n");
  // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
  // plain open would hang the test.
  ASSERT_EQ(0, mkfifo("pipe.ini", 0600));
  ASSERT_EQ(0, mkdir("folder.ini", 0700));
  struct Case {
    std::string file;
    const char* value;
  } cases[] = {
      {".\\here.ini", "here"},   {"./here.ini", "here"},       {"sub\\deeper.ini", "deeper"},
      {"here.ini", "dflt"},      {folder.File("here.ini"), "here"},
      {".\\missing.ini", "dflt"}, {"none\\here.ini", "dflt"},  // missing file, missing folder
      {".\\pipe.ini", "dflt"},   {".\\folder.ini", "dflt"},    // no regular file: never waits on it
  };
  // A bare here.ini gives the default although the working folder has a file of that name. Slash
  // and backslash both separate folders.
  for (const Case& c : cases) EXPECT_EQ(c.value, Read("s", "K", "dflt", c.file.c_str())) << c.file;
  SetLastError(0);
  Read("S", "k", "", ".\\missing.ini");
  EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
  EXPECT_EQ(5u, GetPrivateProfileIntA("S", "k", 5, NULL));
}

// The size includes the closing zero: abcdef needs 7, and with 6 it is cut to abcde and the result
// is 5. Quotes go before the cut, so size 4 gives abc. The default is cut in the same way and
// loses its trailing blanks; a NULL default reads as empty.
TEST(Kernel32Profile, TheBufferTakesWhatFitsAndAZero) {
  WorkFolder folder;
  Write("b.ini", "[B]\nword=abcdef\nquoted=\"abcdef\"\n");
  struct Case {
    const char* key;
    const char* fallback;
    DWORD size;
    const char* value;
    DWORD length;
  } cases[] = {
      {"word", "", 7, "abcdef", 6},   {"word", "", 6, "abcde", 5},       {"word", "", 1, "", 0},
      {"quoted", "", 4, "abc", 3},    {"none", "default", 4, "def", 3},  {"none", "pad  \t ", 64, "pad", 3},
      {"none", NULL, 64, "", 0},
  };
  for (const Case& c : cases) {
    DWORD length = 99;
    EXPECT_EQ(c.value, Read("B", c.key, c.fallback, ".\\b.ini", c.size, &length)) << c.key << " " << c.size;
    EXPECT_EQ(c.length, length) << c.key << " " << c.size;
  }
  // Called directly because Read needs a terminated buffer, and a size of 0 must leave even the
  // first byte alone.
  char untouched = '#';
  EXPECT_EQ(0u, GetPrivateProfileStringA("B", "word", "", &untouched, 0, ".\\b.ini"));
  EXPECT_EQ('#', untouched);
  EXPECT_EQ(0u, GetPrivateProfileStringA("B", "word", "", NULL, 8, ".\\b.ini"));
  // Lists of names (a NULL section or key) are not in the subset: an empty answer, not a wrong one.
  SetLastError(0);
  EXPECT_EQ("", Read(NULL, "word", "dflt", ".\\b.ini"));
  EXPECT_EQ("", Read("B", NULL, "dflt", ".\\b.ini"));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}

// Values wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1, and -0x10 gives 0xFFFFFFF0. Text
// that does not start with a number gives 0, not the default; only an empty value or a missing key
// gives the default.
TEST(Kernel32Profile, IntegersReadAsWindowsReadsThem) {
  WorkFolder folder;
  Write("n.ini",
        "[N]\nbig=4294967297\nminus=-1\nhex=0xFf\nupper=0X10\nsigned=-0x10\nhalf=0.5\nletters=x1\n"
        "spaces=  12  \nquoted='7'\nempty=\"\"\n");
  struct Case {
    const char* key;
    UINT value;
  } cases[] = {
      {"big", 1u},  {"minus", 0xFFFFFFFFu}, {"hex", 255u}, {"upper", 16u},  {"signed", 0u - 16u},
      {"half", 0u}, {"letters", 0u},        {"spaces", 12u}, {"quoted", 7u}, {"empty", 3u},
      {"none", 3u},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, GetPrivateProfileIntA("n", c.key, 3, ".\\n.ini")) << c.key;
}

// Lines as long as a parent's editor may make them, and a file without a line end at its end.
TEST(Kernel32Profile, LongLinesAndAMissingLastLineEnd) {
  WorkFolder folder;
  std::string comment(100000, ';');
  Write("long.ini", comment + "\n[L]\nwide=" + std::string(50000, 'w') + "\nlast=1");
  // Larger than the value and its zero, so the 50000 below is the whole length and not a cut one.
  char big[60000];
  EXPECT_EQ(50000u, GetPrivateProfileStringA("L", "wide", "", big, sizeof big, ".\\long.ini"));
  EXPECT_EQ(1u, GetPrivateProfileIntA("L", "last", 0, ".\\long.ini"));
}
