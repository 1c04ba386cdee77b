#include "kernel32/file_path.h"

#include "kernel32/errors.h"

#include <errno.h>
#include <sys/stat.h>

std::string w32_native_path(const char* path) {
  std::string native = path ? path : "";
  for (char& c : native)
    if (c == '\\') c = '/';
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
