/*
 * Reads the build's folders from environment variables at each call; an unset or empty one throws
 * an error naming the variable.
 */
#include "build_folders.h"

#include <stdexcept>
#include <stdlib.h>

namespace {
std::string BuildFolder(const char* variable) {
  const char* dir = getenv(variable);
  if (!dir || !*dir) throw std::runtime_error(std::string(variable) + " is not set: run the tests through ctest");
  return dir;
}
}  // namespace

std::string AssetDir() { return BuildFolder("TINTAMO_ASSETS"); }
std::string PlayDir() { return BuildFolder("TINTAMO_PLAY"); }
