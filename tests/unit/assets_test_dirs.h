// Where the asset tests find the built assets, the working folder and the resource list.
#pragma once
#include <cstdlib>
#include <string>

inline std::string AssetDir() {
  const char* dir = getenv("TINTAMO_ASSETS");
  return dir ? dir : "assets";
}
inline std::string PlayDir() {
  const char* dir = getenv("TINTAMO_PLAY");
  return dir ? dir : "play";
}
inline std::string ResourceList() { return std::string(TINTAMO_RESOURCE_SRC) + "/tintamo.rc"; }
