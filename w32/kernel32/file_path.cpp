#include "kernel32/file_path.h"

std::string w32_native_path(const char* path) {
  std::string native = path ? path : "";
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}
