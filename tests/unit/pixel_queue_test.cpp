// The queue of pixel positions shared by the fill and the clear.
#include "coloring/PixelQueue.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelQueue, KeepsFirstInFirstOutOrderWhileTakenAndAppended) {
  PixelQueue queue(-1, -2);
  ASSERT_FALSE(queue.IsEmpty());
  EXPECT_EQ(queue.Head().x, -1);
  EXPECT_EQ(queue.Head().y, -2);
  queue.Pop();
  EXPECT_TRUE(queue.IsEmpty());

  // Three entries in flight at a time, as a spread takes one and appends the next.
  LONG nNext = 0, nExpected = 0;
  for (int i = 0; i < 3; i++, nNext++) ASSERT_TRUE(queue.Push(nNext, -nNext));
  for (int i = 0; i < 1000; i++) {
    ASSERT_EQ(queue.Head().x, nExpected);
    ASSERT_EQ(queue.Head().y, -nExpected);
    queue.Pop();
    nExpected++;
    ASSERT_TRUE(queue.Push(nNext, -nNext));
    nNext++;
  }
}

TEST(PixelQueue, HoldsAWholePagePlusOneAndRefusesMore) {
  PixelQueue queue(0, 0);
  for (LONG i = 1; i < PIXEL_QUEUE_SIZE; i++) ASSERT_TRUE(queue.Push(i % 660, i / 660));
  EXPECT_FALSE(queue.Push(1, 1));
  for (LONG i = 0; i < PIXEL_QUEUE_SIZE; i++) {
    ASSERT_EQ(queue.Head().x, i % 660);
    ASSERT_EQ(queue.Head().y, i / 660);
    queue.Pop();
  }
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(PixelQueue, ANewQueueStartsAfreshOnTheSharedArray) {
  {
    PixelQueue first(1, 1);
    first.Push(2, 2);
    first.Push(3, 3);
  }
  PixelQueue second(9, 9);
  EXPECT_EQ(second.Head().x, 9);
  second.Pop();
  EXPECT_TRUE(second.IsEmpty());
}

}  // namespace
