// The program's resources as the Linux build compiles them in: found by name or number without
// regard to case, stored as Windows stores them.
#include <windows.h>

#include "../../w32/kernel32/resource.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include "build_folders.h"
#include "file_contents.h"

namespace {
std::string AssetBytes(const std::string& name) {
  return FileContents(AssetDir() + "/" + name);
}

// The length is passed explicitly because the data is binary and may contain zeros. A resource
// that cannot be locked gives an empty string.
std::string ResourceBytes(HRSRC found) {
  const char* data = (const char*)LockResource(LoadResource(GetModuleHandleA(NULL), found));
  return data ? std::string(data, SizeofResource(GetModuleHandleA(NULL), found)) : std::string();
}
}  // namespace

TEST(Kernel32Resources, BitmapIsTheFileWithoutItsFileHeader) {
  std::string file = AssetBytes("Titles.bmp");
  // 54 bytes are the 14 of the file header and the 40 of the info header. The check must stop the
  // test here, since substr(14) throws on a shorter string.
  ASSERT_GT(file.size(), 54u) << "Titles.bmp not built";
  HINSTANCE instance = GetModuleHandleA(NULL);
  for (const char* name : {"Titles", "TITLES", "titles"}) {
    HRSRC found = FindResourceA(instance, name, RT_BITMAP);
    ASSERT_NE(nullptr, found) << name;
    EXPECT_EQ(file.substr(14), ResourceBytes(found)) << name;
  }
  HRSRC byNumber = FindResourceA(instance, MAKEINTRESOURCEA(101), RT_BITMAP);
  ASSERT_NE(nullptr, byNumber);
  EXPECT_EQ(AssetBytes("color101.bmp").substr(14), ResourceBytes(byNumber));
  // A # followed by decimal digits is the same name as the number, so both give one handle.
  EXPECT_EQ(byNumber, FindResourceA(instance, "#101", RT_BITMAP));
}

TEST(Kernel32Resources, EveryWaveClipIsTheWholeFile) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  // The clips are numbered from 1 without a gap; 39 is expected to be missing in the test further
  // down.
  for (int n = 1; n <= 38; ++n) {
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(n), "WAVE");
    ASSERT_NE(nullptr, found) << n;
    std::string bytes = ResourceBytes(found);
    EXPECT_EQ(AssetBytes("sound" + std::to_string(n) + ".wav"), bytes) << n;
    // Also catches two empty strings, which the comparison above would accept as equal.
    EXPECT_EQ("RIFF", bytes.substr(0, 4)) << n;
  }
  EXPECT_NE(nullptr, FindResourceA(instance, MAKEINTRESOURCEA(1), "wave"));
}

TEST(Kernel32Resources, CursorAndIconForUser32) {
  const void* data = nullptr;
  DWORD size = 0;
  // Cursors and icons come back as the whole file, headers included, unlike bitmaps.
  ASSERT_TRUE(w32_find_resource(RT_CURSOR, "editcursor", &data, &size));
  EXPECT_EQ(AssetBytes("EditCursor.cur"), std::string((const char*)data, size));
  ASSERT_TRUE(w32_find_resource(RT_ICON, "TNTICON", &data, &size));
  EXPECT_EQ(AssetBytes("TNTIcon.ico"), std::string((const char*)data, size));
  // Names are looked up within their type: EditCursor exists, but only as a cursor.
  EXPECT_FALSE(w32_find_resource(RT_ICON, "EditCursor", &data, &size));
}

TEST(Kernel32Resources, MissingResourcesAndForeignModules) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  struct Case {
    LPCSTR name;
    LPCSTR type;
    // An unknown type is reported apart from an unknown name. Number 1 exists as a WAVE, so asking
    // for it as MIDI fails on the type; "#x1" is no number and fails as a name.
    DWORD error;
  } cases[] = {
      {"NoSuchBitmap", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEA(39), "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEA(1), "MIDI", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"#x1", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(nullptr, FindResourceA(instance, c.name, c.type));
    EXPECT_EQ(c.error, GetLastError());
  }
  // A module handle other than the program's own finds nothing, even for a name that exists.
  EXPECT_EQ(nullptr, FindResourceA((HMODULE)(uintptr_t)0x1234, "Titles", RT_BITMAP));
  EXPECT_EQ(nullptr, GetModuleHandleA("user32.dll"));
  EXPECT_EQ(nullptr, LockResource(nullptr));
}

// The counts are those of the English strings and leave out the closing zero.
TEST(Kernel32Strings, LoadStringCutsAtTheBufferSizeMinusOne) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  char buffer[512];
  EXPECT_EQ(23, LoadStringA(instance, 8, buffer, 511));
  EXPECT_STREQ("The file %s is missing.", buffer);
  memset(buffer, '#', sizeof buffer);
  // Nine bytes take eight characters and the zero at index 8, so the mark at index 9 must survive.
  EXPECT_EQ(8, LoadStringA(instance, 8, buffer, 9));
  EXPECT_STREQ("The file", buffer);
  EXPECT_EQ('#', buffer[9]);
  EXPECT_EQ(0, LoadStringA(instance, 1, buffer, 1));
  EXPECT_STREQ("", buffer);
  strcpy(buffer, "old");
  // An unknown id returns 0 and empties the buffer, so the old text does not remain in it.
  EXPECT_EQ(0, LoadStringA(instance, 99, buffer, 511));
  EXPECT_STREQ("", buffer);
  EXPECT_EQ(133, LoadStringA(instance, 3, buffer, 511));
  EXPECT_NE(nullptr, strstr(buffer, "resolution.  Change"));
}
