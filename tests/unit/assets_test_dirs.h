// Where the asset tests find the built assets, the play folder and the resource list.
#pragma once
#include <string>

#include "build_folders.h"

inline std::string ResourceList() { return std::string(TINTAMO_RESOURCE_SRC) + "/tintamo.rc"; }
