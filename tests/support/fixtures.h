// Where the tests' committed fixtures are, whatever the current directory.
#pragma once

#include <string>

// tests/fixtures/<kind>/<name> in the source tree.
inline std::string FixturePath(const std::string& kind, const std::string& name = "") {
  return std::string(TINTAMO_TESTS_DIR) + "/fixtures/" + kind + "/" + name;
}
