// Windows paths to POSIX paths: '\' separates folders like '/'.
#pragma once

#include <string>

std::string w32_native_path(const char* path);
