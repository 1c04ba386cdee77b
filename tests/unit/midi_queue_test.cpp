// The queue between the MIDI senders and the renderer: order, no loss while both run at once,
// the room a reset keeps when the queue is full, and what opening and closing drop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "drv/sdl/midi_queue.h"

namespace {
// Note-on messages that carry a sender and a running number in their data bytes.
uint32_t Numbered(uint32_t nSender, uint32_t n) { return 0x90 | nSender | (n << 8); }

std::vector<uint32_t> DrainAll(MidiQueue& q) {
  std::vector<uint32_t> got;
  q.Drain([&got](uint32_t dwMsg) { got.push_back(dwMsg); });
  return got;
}

TEST(MidiQueue, TwoSendersAndTheRendererAtOnceLoseNothingAndKeepEachSendersOrder) {
  const uint32_t PER_SENDER = 100000;  // many times round the ring
  MidiQueue q;
  q.Open();
  std::atomic<int> nSendersDone{0};
  std::vector<std::thread> senders;
  for (uint32_t nSender : {0u, 1u}) {
    senders.emplace_back([&q, &nSendersDone, nSender] {
      for (uint32_t n = 0; n < PER_SENDER;)
        if (q.Push(Numbered(nSender, n))) n++;
      nSendersDone++;
    });
  }
  uint32_t next[2] = {0, 0};
  size_t nOutOfOrder = 0, nTaken = 0;
  for (bool bLast = false; !bLast;) {
    bLast = nSendersDone == 2;  // then this drain takes the rest
    q.Drain([&](uint32_t dwMsg) {
      nTaken++;
      uint32_t nSender = dwMsg & 1, n = dwMsg >> 8;
      if (n != next[nSender]) nOutOfOrder++;
      next[nSender] = n + 1;
      // A renderer that is slow now and then, so that the senders fill the ring meanwhile.
      if (n % 1024 == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    });
  }
  for (std::thread& t : senders) t.join();
  EXPECT_EQ(nTaken, 2 * PER_SENDER);
  EXPECT_EQ(nOutOfOrder, 0u);
  EXPECT_EQ(next[0], PER_SENDER);
  EXPECT_EQ(next[1], PER_SENDER);
  EXPECT_TRUE(DrainAll(q).empty());
}

TEST(MidiQueue, AFullQueueRefusesMessagesButStillTakesOneReset) {
  MidiQueue q;
  q.Open();
  for (uint32_t n = 0; n < 10; n++) ASSERT_TRUE(q.Push(Numbered(0, n)));
  DrainAll(q);  // the ring's start is no longer at its first entry
  for (uint32_t n = 0; n < MidiQueue::MAX_WAITING; n++) ASSERT_TRUE(q.Push(Numbered(0, n))) << n;
  EXPECT_FALSE(q.Push(Numbered(0, MidiQueue::MAX_WAITING)));
  q.PushReset();
  q.PushReset();  // the same as one
  EXPECT_FALSE(q.Push(Numbered(0, 0)));
  std::vector<uint32_t> got = DrainAll(q);
  ASSERT_EQ(got.size(), MidiQueue::MAX_WAITING + 1);
  for (uint32_t n = 0; n < MidiQueue::MAX_WAITING; n++) ASSERT_EQ(got[n], Numbered(0, n)) << n;
  EXPECT_EQ(got.back(), MidiQueue::RESET);
  // Taken messages make room again; a reset between messages keeps its place.
  EXPECT_TRUE(q.Push(Numbered(0, 1)));
  q.PushReset();
  EXPECT_TRUE(q.Push(Numbered(0, 2)));
  q.PushReset();
  EXPECT_EQ(DrainAll(q), (std::vector<uint32_t>{Numbered(0, 1), MidiQueue::RESET, Numbered(0, 2), MidiQueue::RESET}));
}

TEST(MidiQueue, ClosingDropsWhatWaitsAndRefusesUntilOpenedAgain) {
  MidiQueue q;
  EXPECT_FALSE(q.Push(Numbered(0, 1)));  // closed until opened
  q.PushReset();
  EXPECT_TRUE(DrainAll(q).empty());
  q.Open();
  ASSERT_TRUE(q.Push(Numbered(0, 2)));
  q.Close();  // a note on left waiting would sound at the next open
  EXPECT_FALSE(q.Push(Numbered(0, 3)));
  q.PushReset();
  EXPECT_TRUE(DrainAll(q).empty());
  q.Open();
  ASSERT_TRUE(q.Push(Numbered(0, 4)));
  q.Open();  // opening drops too
  ASSERT_TRUE(q.Push(Numbered(0, 5)));
  EXPECT_EQ(DrainAll(q), std::vector<uint32_t>{Numbered(0, 5)});
}
}  // namespace
