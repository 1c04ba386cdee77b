// The documents folder: xdg-user-dir's answer, else ~/Documents, else none.
#include <shlobj.h>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "work_folder.h"

// Builds a small home and config folder for each case, points HOME and XDG_CONFIG_HOME at them and
// asks SHGetFolderPathA for the documents folder. The rows show that the xdg folder counts only if
// it exists and is not home itself. A last call, outside the table, asks for a folder kind that is
// refused.
TEST(Shell32Folders, TheDocumentsFolderIsXdgsElseHomeDocumentsElseNone) {
  struct Case {
    const char* name;
    const char* userDirs;  // the line of user-dirs.dirs; null: no such file
    bool homeDocuments;    // $HOME/Documents exists
    HRESULT result;
    const char* folder;  // below the work folder
  } const kCases[] = {
      {"xdg folder", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", true, S_OK, "/home/Papers"},
      {"xdg folder missing", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"", true, S_OK, "/home/Documents"},
      {"xdg names home", "XDG_DOCUMENTS_DIR=\"$HOME/\"", true, S_OK, "/home/Documents"},
      {"no xdg file", nullptr, true, S_OK, "/home/Documents"},
      {"nothing", nullptr, false, E_FAIL, ""},
      {"xdg names home, no Documents", "XDG_DOCUMENTS_DIR=\"$HOME\"", false, E_FAIL, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder;
    ASSERT_EQ(mkdir("home", 0700), 0);
    // Papers is made in each case and Gone in none; the "missing" row rests on that.
    ASSERT_EQ(mkdir("home/Papers", 0700), 0);
    ASSERT_EQ(mkdir("config", 0700), 0);
    if (c.homeDocuments) { ASSERT_EQ(mkdir("home/Documents", 0700), 0); }
    if (c.userDirs) std::ofstream("config/user-dirs.dirs") << c.userDirs << "\n";
    setenv("HOME", folder.File("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
    // Starts non-empty, so the E_FAIL rows prove that the call empties the buffer.
    char path[MAX_PATH] = "x";
    EXPECT_EQ(SHGetFolderPathA(NULL, CSIDL_PERSONAL, NULL, SHGFP_TYPE_CURRENT, path), c.result);
    // An empty folder field means no path at all, not the work folder itself.
    EXPECT_EQ(std::string(path), *c.folder ? folder.Path() + c.folder : "");
  }
  char path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathA(NULL, 0x001a, NULL, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);  // CSIDL_APPDATA
}
