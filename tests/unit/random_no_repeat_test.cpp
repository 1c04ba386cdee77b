// The draw of the fill's start sound and the random source behind it.
#include "coloring/RandomNoRepeat.h"

#include <gtest/gtest.h>
#include <string.h>

#include <set>
#include <vector>

#include "drv/drv.h"
#include "drv/null/clock.h"

namespace {

// The clock stands still, so that every seeding is reproducible.
void FreezeClock(uint32_t ms) {
  drv_select(drv_null);
  null_clock_set_auto_step(0);
  null_clock_set(ms);
}

std::vector<int> Draws(CRandom& random, int n, int lo, int hi) {
  std::vector<int> values;
  for (int i = 0; i < n; i++) values.push_back(random.Get(lo, hi));
  return values;
}

TEST(CRandom, GetStaysWithinBounds) {
  FreezeClock(123456);
  CRandom random;
  struct Case {
    int lo, hi;
  } cases[] = {{1, 34}, {7, 7}, {-3, 3}, {0, 32766}, {0, 32767}, {1, 1000000}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 3000; i++) {
      int v = random.Get(c.lo, c.hi);
      ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
      ASSERT_LE(v, c.hi) << c.lo << ".." << c.hi;
      seen.insert(v);
    }
    // Wide ranges must reach values above the 15 bits of one generator value.
    if (c.hi > 32767) { EXPECT_GT(*seen.rbegin(), 32767) << c.lo << ".." << c.hi; }
    if (c.hi == 34) { EXPECT_EQ(seen.size(), 34u); }
  }
}

TEST(CRandom, ReseedsFromTheClockOnThe1001stDraw) {
  const uint32_t kFirstSeed = 5000;
  const uint32_t kLaterSeed = 987654;
  FreezeClock(kFirstSeed);
  CRandom reference;
  std::vector<int> unbroken = Draws(reference, 1001, 0, 32766);

  FreezeClock(kFirstSeed);
  CRandom random;
  std::vector<int> first999 = Draws(random, 999, 0, 32766);
  EXPECT_EQ(first999, std::vector<int>(unbroken.begin(), unbroken.begin() + 999));
  // The clock has moved, but the 1,000th draw still comes from the first seed.
  null_clock_set(kLaterSeed);
  EXPECT_EQ(random.Get(0, 32766), unbroken[999]);
  int nReseeded = random.Get(0, 32766);

  FreezeClock(kLaterSeed);
  CRandom fresh;
  EXPECT_EQ(nReseeded, fresh.Get(0, 32766));
  EXPECT_NE(nReseeded, unbroken[1000]);
}

class RandomNoRepeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreezeClock(424242);
    memset(SoundUsed, 0, sizeof(SoundUsed));
    Rand.Seed();
  }
};

TEST_F(RandomNoRepeatTest, EachCycleUsesAll34SoundsOnce) {
  for (int cycle = 0; cycle < 30; cycle++) {
    std::set<int> sounds;
    for (int i = 0; i < 34; i++) {
      int v = RandomNoRepeat(1, 34);
      ASSERT_GE(v, 1);
      ASSERT_LE(v, 34);
      sounds.insert(v);
    }
    ASSERT_EQ(sounds.size(), 34u) << "cycle " << cycle;
  }
}

// Within a cycle every call draws once from Rand, so replaying Rand from the same seed tells
// which number the 35th call drew: the one that found the cycle complete.
TEST_F(RandomNoRepeatTest, NewCycleNeverStartsWithTheNumberThatEndedTheOld) {
  for (uint32_t seed = 1; seed <= 200; seed++) {
    FreezeClock(seed);
    memset(SoundUsed, 0, sizeof(SoundUsed));
    Rand.Seed();
    for (int i = 0; i < 34; i++) RandomNoRepeat(1, 34);
    int nNewCycle = RandomNoRepeat(1, 34);
    for (int n = 1; n <= 34; n++) ASSERT_EQ(SoundUsed[n], n == nNewCycle ? 1 : 0);

    FreezeClock(seed);
    CRandom replay;
    std::vector<int> raw = Draws(replay, 35, 1, 34);
    ASSERT_NE(nNewCycle, raw[34]) << "seed " << seed;
  }
}

}  // namespace
