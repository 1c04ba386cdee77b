// The multimedia timer: argument rules, absolute deadlines on a real thread, kills from inside
// and outside a callback, and the null driver's driven ticks.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_audio.h"

namespace {
using Clock = std::chrono::steady_clock;

void CALLBACK Ignore(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

TEST(WinmmTimer, ArgumentRules) {
  drv_select(drv_null);
  TIMECAPS tc = {};
  EXPECT_EQ(TIMERR_NOERROR, timeGetDevCaps(&tc, sizeof tc));
  EXPECT_EQ(1u, tc.wPeriodMin);
  EXPECT_EQ(1000000u, tc.wPeriodMax);
  EXPECT_EQ(TIMERR_NOCANDO, timeGetDevCaps(nullptr, sizeof tc));
  EXPECT_EQ(TIMERR_NOCANDO, timeGetDevCaps(&tc, sizeof tc - 1));

  struct {
    UINT uPeriod;
    MMRESULT expected;
  } periods[] = {{0, TIMERR_NOCANDO}, {1, TIMERR_NOERROR}, {1000000, TIMERR_NOERROR},
                 {1000001, TIMERR_NOCANDO}};
  for (auto& c : periods) {
    EXPECT_EQ(c.expected, timeBeginPeriod(c.uPeriod)) << c.uPeriod;
    EXPECT_EQ(c.expected, timeEndPeriod(c.uPeriod)) << c.uPeriod;
  }

  struct {
    UINT uDelay;
    LPTIMECALLBACK proc;
    UINT fuEvent;
  } refused[] = {{0, Ignore, TIME_PERIODIC},
                 {1000001, Ignore, TIME_PERIODIC},
                 {1, nullptr, TIME_PERIODIC},
                 {1, Ignore, TIME_PERIODIC | 0x10}};  // an event handle instead of a function
  for (auto& c : refused) EXPECT_EQ(0u, timeSetEvent(c.uDelay, 0, c.proc, 0, c.fuEvent));
  EXPECT_EQ(0u, null_timer_count());

  EXPECT_EQ((MMRESULT)TIMERR_NOCANDO, timeKillEvent(0));
  EXPECT_EQ((MMRESULT)TIMERR_NOCANDO, timeKillEvent(12345));
}

TEST(WinmmTimer, TimeGetTimeIsTheDriverClock) {
  drv_select(drv_null);
  null_clock_set_auto_step(0);
  null_clock_set(0x80000123u);  // past 24.8 days: the caller sees it as negative
  EXPECT_EQ(0x80000123u, timeGetTime());
}

// Callback times of a real 1 ms timer, kept in a preallocated table.
struct Record {
  static const int N = 1200;
  std::atomic<int> nCalls{0};
  Clock::time_point at[N];
};

void CALLBACK RecordTime(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
  Record* r = (Record*)dwUser;
  int k = r->nCalls.load();
  if (k < Record::N) r->at[k] = Clock::now();
  r->nCalls.store(k + 1);
}

TEST(WinmmTimer, PeriodicDeadlinesDoNotDrift) {
  drv_select(drv_sdl);
  static Record r;
  auto start = Clock::now();
  UINT id = timeSetEvent(1, 0, RecordTime, (DWORD_PTR)&r, TIME_PERIODIC);
  ASSERT_NE(0u, id);
  while (r.nCalls.load() < Record::N) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(TIMERR_NOERROR, timeKillEvent(id));

  // Callback k (from 1) is due k ms after the start: never early, and no later at the end than
  // near the start. The best of a hundred callbacks stands for each end: a busy machine may
  // wake every callback late, but that lateness must not grow.
  auto Late = [&](int k) {
    return std::chrono::duration<double, std::milli>(r.at[k - 1] - start).count() - k;
  };
  double bestEarly = 1e9, bestLast = 1e9;
  for (int k = 1; k <= Record::N; k++) {
    EXPECT_GE(Late(k), -0.05) << "callback " << k << " came early";
    if (k > 100 && k <= 200) bestEarly = std::min(bestEarly, Late(k));
    if (k > Record::N - 100) bestLast = std::min(bestLast, Late(k));
  }
  EXPECT_LT(bestLast - bestEarly, 1.0) << "the deadlines crept over " << Record::N << " periods";
}

struct KillState {
  std::atomic<UINT> id{0};
  std::atomic<int> nCalls{0};
  std::atomic<int> nFinished{0};
  std::atomic<bool> bInside{false};
  std::atomic<MMRESULT> killResult{0xffff};
};

void CALLBACK KillOnThirdCall(UINT uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
  KillState* s = (KillState*)dwUser;
  if (++s->nCalls == 3) s->killResult = timeKillEvent(uTimerID);
}

TEST(WinmmTimer, KillFromInsideItsCallbackReturnsAtOnce) {
  drv_select(drv_sdl);
  KillState s;
  UINT id = timeSetEvent(1, 0, KillOnThirdCall, (DWORD_PTR)&s, TIME_PERIODIC);
  ASSERT_NE(0u, id);
  auto give_up = Clock::now() + std::chrono::seconds(2);
  while (s.nCalls.load() < 3 && Clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(3, s.nCalls.load());
  EXPECT_EQ(TIMERR_NOERROR, s.killResult.load());
  EXPECT_EQ((MMRESULT)TIMERR_NOCANDO, timeKillEvent(id));
}

void CALLBACK SlowCallback(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
  KillState* s = (KillState*)dwUser;
  s->nCalls++;
  s->bInside = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  s->nFinished++;
}

TEST(WinmmTimer, KillFromOutsideWaitsForTheCallbackUnderWay) {
  drv_select(drv_sdl);
  KillState s;
  UINT id = timeSetEvent(1, 0, SlowCallback, (DWORD_PTR)&s, TIME_PERIODIC);
  ASSERT_NE(0u, id);
  while (!s.bInside.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(TIMERR_NOERROR, timeKillEvent(id));
  int nCalls = s.nCalls.load();
  EXPECT_EQ(nCalls, s.nFinished.load()) << "a callback was still running after the kill";
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(nCalls, s.nCalls.load()) << "a callback came after the kill";
}

TEST(WinmmTimer, OneShotFiresOnce) {
  drv_select(drv_sdl);
  KillState s;
  UINT id = timeSetEvent(5, 0, KillOnThirdCall, (DWORD_PTR)&s, TIME_ONESHOT);
  ASSERT_NE(0u, id);
  // Waits for the call however busy the machine is; a second one would come 5 ms after it.
  auto give_up = Clock::now() + std::chrono::seconds(10);
  while (s.nCalls.load() < 1 && Clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(1, s.nCalls.load());
  EXPECT_EQ((MMRESULT)TIMERR_NOCANDO, timeKillEvent(id));
}

// The null driver: ticks run on the test's thread at the driven clock's deadlines.
struct Ticks {
  std::vector<DWORD> at;
  UINT killAfter = 0;  // kill itself on this call and start a fresh timer, as a song repeat does
  UINT restartedId = 0;
};

void CALLBACK NoteTick(UINT uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
  Ticks* t = (Ticks*)dwUser;
  t->at.push_back(null_clock_peek());
  if (t->at.size() == t->killAfter) {
    EXPECT_EQ(TIMERR_NOERROR, timeKillEvent(uTimerID));
    t->restartedId = timeSetEvent(1, 0, NoteTick, dwUser, TIME_PERIODIC);
  }
}

TEST(WinmmTimer, NullDriverTicksFollowTheDrivenClock) {
  drv_select(drv_null);
  null_clock_set_auto_step(0);
  null_clock_set(5000);
  Ticks every3;
  UINT id = timeSetEvent(3, 0, NoteTick, (DWORD_PTR)&every3, TIME_PERIODIC);
  ASSERT_NE(0u, id);
  null_timer_advance(10);
  EXPECT_EQ((std::vector<DWORD>{5003, 5006, 5009}), every3.at);
  EXPECT_EQ(TIMERR_NOERROR, timeKillEvent(id));
  null_timer_advance(10);
  EXPECT_EQ(3u, every3.at.size());
  EXPECT_EQ(0u, null_timer_count());
}

// After a jump of the clock a timer is called once a step until it has caught up.
TEST(WinmmTimer, NullDriverTimerBehindAJumpIsCalledOnceAStep) {
  drv_select(drv_null);
  null_clock_set_auto_step(0);
  null_clock_set(1000);
  Ticks t;
  UINT id = timeSetEvent(2, 0, NoteTick, (DWORD_PTR)&t, TIME_PERIODIC);
  null_clock_advance(7);  // the deadlines 1002, 1004 and 1006 are passed
  null_timer_advance(9);
  // Called at every step while behind, caught up with the deadline 1014, then every second step.
  EXPECT_EQ((std::vector<DWORD>{1008, 1009, 1010, 1011, 1012, 1013, 1014, 1016}), t.at);
  timeKillEvent(id);
}

TEST(WinmmTimer, NullDriverKillAndRestartFromInside) {
  drv_select(drv_null);
  null_clock_set_auto_step(0);
  null_clock_set(100);
  Ticks t;
  t.killAfter = 2;
  UINT id = timeSetEvent(1, 0, NoteTick, (DWORD_PTR)&t, TIME_PERIODIC);
  null_timer_advance(4);
  // Calls at 101 and 102 from the first timer; the new one is due from 103.
  EXPECT_EQ((std::vector<DWORD>{101, 102, 103, 104}), t.at);
  EXPECT_NE(0u, t.restartedId);
  EXPECT_NE(id, t.restartedId);
  EXPECT_EQ(1u, null_timer_count());
  EXPECT_EQ((MMRESULT)TIMERR_NOCANDO, timeKillEvent(id));
  EXPECT_EQ(TIMERR_NOERROR, timeKillEvent(t.restartedId));
}
}  // namespace
