// Which driver a TINTAMO_DRIVER name picks (the program that is given an unknown one: tests/structure).
#include <gtest/gtest.h>

#include "drv/drv.h"

namespace {

TEST(DriverChoice, NamesPickTheirDriverAndNothingElse) {
  struct Case {
    const char* name;
    const Driver* driver;
  } cases[] = {
      {"sdl", &drv_sdl}, {"null", &drv_null}, {"nul", nullptr}, {"SDL", nullptr}, {"null ", nullptr}, {"", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(drv_named(c.name), c.driver) << '"' << c.name << '"';
}

}  // namespace
