// Windows paths to POSIX paths: '\' separates folders like '/', except inside the name of an
// entry that exists.
#pragma once

#include <windows.h>

#include <string>

std::string w32_native_path(const char* path);

// Sets the last error for a failed call on path: a missing file whose folder is missing too is
// ERROR_PATH_NOT_FOUND, as on Windows. Returns the error.
DWORD w32_set_path_error(const std::string& path, int err);
