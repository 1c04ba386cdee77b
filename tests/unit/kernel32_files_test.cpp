// The file calls of the page files, printer.dta and the music file on the Linux build.
#include <windows.h>

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include "file_contents.h"
#include "work_folder.h"

namespace {
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
}  // namespace

TEST(Kernel32Files, OpeningWhatIsNotThereFailsWithTheWindowsError) {
  WorkFolder folder;
  struct Case {
    const char* path;
    int mode;
    DWORD error;
  } cases[] = {
      {"compgam.tn7", OF_READ | OF_SHARE_DENY_WRITE, ERROR_FILE_NOT_FOUND},
      {"printer.dta", OF_READWRITE | OF_SHARE_DENY_WRITE, ERROR_FILE_NOT_FOUND},
      {"nofolder\\printer.dta", OF_READ, ERROR_PATH_NOT_FOUND},
      {"nofolder/printer.dta", OF_WRITE, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(HFILE_ERROR, _lopen(c.path, c.mode)) << c.path;
    EXPECT_EQ(c.error, GetLastError()) << c.path;
    SetLastError(0);
    EXPECT_EQ(INVALID_HANDLE_VALUE,
              CreateFileA(c.path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL))
        << c.path;
    EXPECT_EQ(c.error, GetLastError()) << c.path;
  }
  EXPECT_EQ(HFILE_ERROR, _lcreat("nofolder\\page.tn7", 0));
  EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, GetLastError());
  EXPECT_EQ(HFILE_ERROR, _lclose(HFILE_ERROR));
  EXPECT_EQ((UINT)HFILE_ERROR, _lread(0x7000, nullptr, 4));
  EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
}

// printer.dta: created with four zero bytes, later rewritten in place, bytes behind kept.
TEST(Kernel32Files, CreateThenRewriteTheStartOfAFile) {
  WorkFolder folder;
  HFILE f = _lcreat("printer.dta", 0);
  ASSERT_NE(HFILE_ERROR, f);
  DWORD zero = 0;
  EXPECT_EQ(4u, _lwrite(f, (LPCSTR)&zero, 4));
  EXPECT_EQ(0, _lclose(f));
  EXPECT_EQ(std::string(4, '\0'), FileContents(folder.File("printer.dta")));

  Write(folder.File("printer.dta"), std::string("\0\0\0\0tail", 8));
  f = _lopen("printer.dta", OF_READWRITE | OF_SHARE_DENY_WRITE);
  ASSERT_NE(HFILE_ERROR, f);
  DWORD option = 2;
  EXPECT_EQ(4u, _lwrite(f, (LPCSTR)&option, 4));
  EXPECT_EQ(0, _llseek(f, 0, 0));
  DWORD read = 0;
  EXPECT_EQ(4u, _lread(f, &read, 4));
  EXPECT_EQ(2u, read);
  EXPECT_EQ(8, _llseek(f, 0, 2));
  EXPECT_EQ(0u, _lread(f, &read, 4));  // at the end: nothing, no error
  EXPECT_EQ(0, _lclose(f));
  EXPECT_EQ(std::string("\2\0\0\0tail", 8), FileContents(folder.File("printer.dta")));

  // _lcreat replaces an existing file by an empty one.
  f = _lcreat("printer.dta", 0);
  ASSERT_NE(HFILE_ERROR, f);
  _lclose(f);
  EXPECT_EQ("", FileContents(folder.File("printer.dta")));
}

// The music path is "<current directory>\<name>".
TEST(Kernel32Files, CurrentDirectoryJoinedWithABackslashOpens) {
  WorkFolder folder;
  Write(folder.File("kroma7.mid"), "MThd");
  char directory[260];
  DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(strlen(directory), length);
  EXPECT_EQ(length + 1, GetCurrentDirectoryA(length, directory));  // too small: the size needed
  char path[300];
  snprintf(path, sizeof path, "%s\\%s", directory, "kroma7.mid");
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  char bytes[8] = {};
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(h, bytes, sizeof bytes, &got, NULL));
  EXPECT_EQ(4u, got);
  EXPECT_EQ(4u, GetFileSize(h, NULL));
  EXPECT_EQ((DWORD)FILE_TYPE_DISK, GetFileType(h));
  EXPECT_EQ(2u, SetFilePointer(h, -2, NULL, FILE_CURRENT));
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(h, -3, NULL, FILE_CURRENT));
  EXPECT_EQ((DWORD)ERROR_NEGATIVE_SEEK, GetLastError());
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  SetLastError(0);
  EXPECT_EQ((DWORD)FILE_TYPE_UNKNOWN, GetFileType(h));
  EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
}

// A reader denying writers keeps out writers and _lcreat, not other readers; closing lets them in.
TEST(Kernel32Files, ShareModesAmongOpenHandles) {
  WorkFolder folder;
  Write(folder.File("farmset.tn7"), "T7");
  HFILE reader = _lopen("farmset.tn7", OF_READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(HFILE_ERROR, reader);
  EXPECT_EQ(HFILE_ERROR, _lcreat("farmset.tn7", 0));
  EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError());
  EXPECT_EQ(HFILE_ERROR, _lopen("farmset.tn7", OF_WRITE));
  HFILE other = _lopen("farmset.tn7", OF_READ);
  EXPECT_NE(HFILE_ERROR, other);
  _lclose(other);
  EXPECT_EQ("T7", FileContents(folder.File("farmset.tn7")));  // the refused _lcreat emptied nothing
  _lclose(reader);
  HFILE writer = _lcreat("farmset.tn7", 0);
  EXPECT_NE(HFILE_ERROR, writer);
  _lclose(writer);
}

// The crash-safe page write: a temporary file beside the page, flushed, renamed over it.
TEST(Kernel32Files, TemporaryFileRenamedOverTheOldOne) {
  WorkFolder folder;
  Write(folder.File("dollhous.tn7"), "old page");
  char temporary[MAX_PATH];
  ASSERT_NE(0u, GetTempFileNameA(".", "tnt", 0, temporary));
  char second[MAX_PATH];
  ASSERT_NE(0u, GetTempFileNameA(".", "tnt", 0, second));
  EXPECT_STRNE(temporary, second);  // each call reserves a file of its own

  HANDLE h = CreateFileA(temporary, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());  // GetTempFileNameA created it
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(h, "new page", 8, &written, NULL));
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));

  EXPECT_FALSE(MoveFileExA(temporary, "dollhous.tn7", 0));
  EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
  EXPECT_EQ("old page", FileContents(folder.File("dollhous.tn7")));
  EXPECT_TRUE(MoveFileExA(temporary, "dollhous.tn7", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ("new page", FileContents(folder.File("dollhous.tn7")));
  EXPECT_EQ(HFILE_ERROR, _lopen(temporary, OF_READ));

  EXPECT_TRUE(DeleteFileA(second));
  EXPECT_FALSE(DeleteFileA(second));
  EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
}

// Only regular files open: a folder, a FIFO, a socket or a device is refused at once, whatever
// the call and the disposition; nothing waits for a FIFO's other end. CREATE_NEW finds every
// existing name taken, links included, and never writes through a link.
TEST(Kernel32Files, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  WorkFolder folder;
  ASSERT_EQ(0, mkdir("folder", 0755));
  ASSERT_EQ(0, mkfifo("fifo", 0644));
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  strcpy(address.sun_path, "socket");
  ASSERT_EQ(0, bind(sock, (sockaddr*)&address, sizeof address));
  ASSERT_EQ(0, symlink("/dev/zero", "device"));
  ASSERT_EQ(0, symlink("fifo", "link_to_fifo"));
  alarm(20);  // a blocking open would hang here for good

  const DWORD dispositions[] = {CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS, TRUNCATE_EXISTING};
  for (const char* name : {"folder", "fifo", "socket", "device", "link_to_fifo"}) {
    SCOPED_TRACE(name);
    for (DWORD access : {(DWORD)GENERIC_READ, (DWORD)GENERIC_WRITE, (DWORD)(GENERIC_READ | GENERIC_WRITE)}) {
      for (DWORD disposition : dispositions) {
        if (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) continue;  // a bad parameter
        SCOPED_TRACE(testing::Message() << "access " << std::hex << access << " disposition " << disposition);
        SetLastError(0);
        EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(name, access, 0, NULL, disposition, FILE_ATTRIBUTE_NORMAL, NULL));
        EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
      }
      SetLastError(0);
      EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(name, access, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL));
      EXPECT_EQ((DWORD)ERROR_FILE_EXISTS, GetLastError());
    }
    for (int mode : {OF_READ | OF_SHARE_DENY_WRITE, OF_READWRITE | OF_SHARE_DENY_WRITE}) {
      SetLastError(0);
      EXPECT_EQ(HFILE_ERROR, _lopen(name, mode));
      EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    }
    SetLastError(0);
    EXPECT_EQ(HFILE_ERROR, _lcreat(name, 0));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
  }
  alarm(0);
  close(sock);

  // CREATE_NEW onto a link, dangling or not, leaves the link and its target as they were.
  Write(folder.File("page.tn7"), "old page");
  ASSERT_EQ(0, symlink("page.tn7", "link"));
  ASSERT_EQ(0, symlink("nothing", "dangling"));
  for (const char* name : {"link", "dangling"}) {
    SetLastError(0);
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(name, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL))
        << name;
    EXPECT_EQ((DWORD)ERROR_FILE_EXISTS, GetLastError()) << name;
  }
  EXPECT_EQ("old page", FileContents(folder.File("page.tn7")));
  EXPECT_NE(0, access("nothing", F_OK));
  HANDLE fresh = CreateFileA("fresh.tmp", GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
  ASSERT_NE(INVALID_HANDLE_VALUE, fresh);
  EXPECT_EQ((DWORD)ERROR_SUCCESS, GetLastError());
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(fresh, "new", 3, &written, NULL));  // blocking again: a whole write
  EXPECT_EQ(3u, written);
  CloseHandle(fresh);
}

// Paths of the A calls are in the ANSI code page; on disk they are UTF-8. A folder whose name
// the code page cannot hold gives no current directory rather than a wrong one.
TEST(Kernel32Files, PathsAreInTheAnsiCodePageAndUtf8OnDisk) {
  struct Case {
    LANGID language;
    const char* folder;  // on disk, UTF-8
    const char* ansi;    // as GetCurrentDirectoryA gives it; null: it cannot
  } const kCases[] = {
      {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), "Zo\u00eb \u20ac", "Zo\xeb \x80"},
      {MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT), "\u0141\u00f3d\u017a", "\xa3\xf3" "d\x9f"},
      {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), "\u0141\u00f3d\u017a", nullptr},
      {MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT), "H\u00e9l\u00e8ne", nullptr},
  };
  LANGID before = GetThreadUILanguage();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.folder);
    WorkFolder work;
    SetThreadUILanguage(c.language);
    ASSERT_EQ(mkdir(c.folder, 0700), 0);
    ASSERT_EQ(chdir(c.folder), 0);
    char directory[260];
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (!c.ansi) {
      EXPECT_EQ(length, 0u);
      EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
      continue;
    }
    EXPECT_EQ(std::string(directory, length), work.Path() + "/" + c.ansi);
    // The same bytes name the folder again, and a file made through them is UTF-8 on disk.
    std::string file = std::string(directory) + "\\" + c.ansi;
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    struct stat st;
    EXPECT_EQ(stat((work.Path() + "/" + c.folder + "/" + c.folder).c_str(), &st), 0);
  }
  SetThreadUILanguage(before);
}
