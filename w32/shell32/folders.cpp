// The documents folder: the one xdg-user-dir names, else ~/Documents.
#include <shlobj.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "kernel32/file_path.h"
#include "shell32/xdg_user_dir.h"

namespace {
std::string WithoutEndSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && path[0] == '/' && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

HRESULT WINAPI SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath) {
  if (!pszPath || (csidl & 0xFF) != CSIDL_PERSONAL) return E_INVALIDARG;
  pszPath[0] = '\0';
  const char* home = getenv("HOME");
  std::string homeDir = WithoutEndSlashes(home ? home : "");
  // xdg-user-dir names the home folder itself when no documents folder is set.
  std::string folder = WithoutEndSlashes(xdg_documents_dir());
  if (!IsFolder(folder) || folder == homeDir) folder = homeDir.empty() ? "" : homeDir + "/Documents";
  if (!IsFolder(folder)) return E_FAIL;
  std::string ansi = w32_ansi_path(folder);  // empty when the code page cannot hold its name
  if (ansi.empty() || ansi.size() >= MAX_PATH) return E_FAIL;
  memcpy(pszPath, ansi.c_str(), ansi.size() + 1);
  return S_OK;
}
