// Windows paths to POSIX paths: '\' separates folders like '/', except inside the name of an
// entry that exists.
#pragma once

#include <windows.h>

#include <string>

// The path's bytes are in the ANSI code page (as the A calls take them); the POSIX path is UTF-8.
std::string w32_native_path(const char* path);
// A POSIX path as the A calls give it, in the ANSI code page; "" when it holds a character the
// code page lacks (or is no UTF-8).
std::string w32_ansi_path(const std::string& native);

// Sets the last error for a failed call on path: a missing file whose folder is missing too is
// ERROR_PATH_NOT_FOUND, as on Windows. Returns the error.
DWORD w32_set_path_error(const std::string& path, int err);
