#include "kernel32/file_path.h"

#include "kernel32/code_page.h"
#include "kernel32/errors.h"
#include "kernel32/locale.h"

#include <errno.h>
#include <sys/stat.h>

// A '\' separates folders unless it belongs to the name of an entry that exists: a real folder
// named "a\b" keeps its name, so that "<that folder>\file" still finds the file inside it.
std::string w32_native_path(const char* path) {
  std::string windows = w32_utf8_of_ansi(w32_ansi_code_page(), path ? path : "");
  std::string native;
  for (size_t i = 0; i < windows.size(); i++) {
    if (windows[i] != '\\') {
      native += windows[i];
      continue;
    }
    size_t end = windows.find_first_of("\\/", i + 1);
    std::string literal = native + windows.substr(i, end == std::string::npos ? std::string::npos : end - i);
    struct stat st;
    native += lstat(literal.c_str(), &st) == 0 ? '\\' : '/';
  }
  return native;
}

DWORD w32_set_path_error(const std::string& path, int err) {
  if (err == ENOENT) {
    size_t slash = path.rfind('/');
    struct stat st;
    if (slash != std::string::npos && slash > 0 && stat(path.substr(0, slash).c_str(), &st) != 0) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return ERROR_PATH_NOT_FOUND;
    }
  }
  return w32_set_error_from_errno(err);
}

std::string w32_ansi_path(const std::string& native) {
  std::string ansi;
  return w32_ansi_of_utf8(w32_ansi_code_page(), native, &ansi) ? ansi : "";
}
