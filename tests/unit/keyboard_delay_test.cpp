// The keyboard's busy wait on the tick count.
#include <gtest/gtest.h>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "ui/Keyboard.h"

namespace {

TEST(DelayMs, WaitsUntilTheTickCountHasMovedOnOrItsSumWraps) {
  drv_select(drv_null);
  null_clock_set_auto_step(1);
  struct Case {
    uint32_t nStart;
    uint32_t nMinElapsed, nMaxElapsed;
  } cases[] = {
      {1000, 125, 127},
      {0xFFFFFFFFu - 200, 125, 127},  // the sum still fits
      {0xFFFFFFFFu - 100, 0, 2},      // the sum wraps: the wait ends at once
  };
  for (const Case& c : cases) {
    null_clock_set(c.nStart);
    DelayMs(125);
    uint32_t nElapsed = null_clock_peek() - c.nStart;
    EXPECT_GE(nElapsed, c.nMinElapsed) << c.nStart;
    EXPECT_LE(nElapsed, c.nMaxElapsed) << c.nStart;
  }
}

}  // namespace
