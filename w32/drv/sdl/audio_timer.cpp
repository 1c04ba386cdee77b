#include "drv/sdl/audio_timer.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "drv/sdl/thread_priority.h"

namespace {
using Clock = std::chrono::steady_clock;

// A deadline this far behind is given up and taken from now, so that a stalled machine does
// not get a burst of catch-up ticks.
const auto MAX_LATENESS = std::chrono::milliseconds(100);

struct Timer {
  uint32_t id;
  std::chrono::milliseconds period;
  Clock::time_point deadline;  // of the next tick; the first is a period after the start call
  bool bPeriodic;
  DrvTimerTick tick;
  uintptr_t a, b;
  std::thread::id thread;
  bool bStopped = false;
  bool bWaitedFor = false;  // a stopper on another thread waits for bExited, then frees it
  bool bExited = false;
};

struct Timers {
  std::mutex lock;
  std::condition_variable changed;
  std::map<uint32_t, Timer*> live;
  uint32_t nLastId = 0;
};

// Never destroyed: timer threads may still run while the process exits.
Timers& timers() {
  static Timers* p = new Timers;
  return *p;
}

// Ask for the shortest time slice of the ordinary class: its scheduler then runs a woken thread
// with a short slice ahead of busy ones. Needs no privileges (kernels from 6.12; older ones
// refuse it, and nothing changes).
const uint64_t SHORT_SLICE_NS = 100000;

// The argument of sched_setattr(2), which the C library here does not declare.
struct SchedAttr {
  uint32_t size;
  uint32_t sched_policy;
  uint64_t sched_flags;
  int32_t sched_nice;
  uint32_t sched_priority;
  uint64_t sched_runtime;
  uint64_t sched_deadline;
  uint64_t sched_period;
};

void AskForAShortSlice() {
  SchedAttr attr = {};
  attr.size = sizeof attr;
  attr.sched_policy = SCHED_OTHER;
  attr.sched_runtime = SHORT_SLICE_NS;
  syscall(SYS_sched_setattr, 0, &attr, 0);
}

// A real-time class where the system allows it (usually not for a user), else a short slice; in
// either the wake-up is not put off to gather it with others (the default slack is 50 us).
void RaisePriority() {
  if (!sdl_ask_for_real_time()) AskForAShortSlice();
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
}

void RunTimer(Timer* t) {
  RaisePriority();
  Timers& s = timers();
  std::unique_lock<std::mutex> hold(s.lock);
  auto deadline = t->deadline;
  for (;;) {
    if (s.changed.wait_until(hold, deadline, [t] { return t->bStopped; })) break;
    hold.unlock();
    t->tick(t->id, t->a, t->b);
    hold.lock();
    if (t->bStopped) break;
    if (!t->bPeriodic) {
      t->bStopped = true;
      s.live.erase(t->id);
      break;
    }
    deadline += t->period;
    auto now = Clock::now();
    if (now - deadline > MAX_LATENESS) deadline = now;
  }
  if (t->bWaitedFor) {
    t->bExited = true;
    s.changed.notify_all();
  } else {
    delete t;
  }
}
}  // namespace

uint32_t sdl_timer_start(uint32_t period_ms, bool periodic, DrvTimerTick tick, uintptr_t a,
                         uintptr_t b) {
  Timers& s = timers();
  std::lock_guard<std::mutex> hold(s.lock);
  // Timed from this call, not from whenever the new thread first runs.
  Timer* t = new Timer{0, std::chrono::milliseconds(period_ms), Clock::now() + std::chrono::milliseconds(period_ms),
                       periodic, tick, a, b, {}};
  do {
    t->id = ++s.nLastId;
  } while (t->id == 0 || s.live.count(t->id));
  s.live[t->id] = t;
  std::thread thread(RunTimer, t);
  t->thread = thread.get_id();  // set before RunTimer can take the lock
  thread.detach();
  return t->id;
}

bool sdl_timer_stop(uint32_t id) {
  Timers& s = timers();
  std::unique_lock<std::mutex> hold(s.lock);
  auto it = s.live.find(id);
  if (it == s.live.end()) return false;
  Timer* t = it->second;
  s.live.erase(it);
  t->bStopped = true;
  if (t->thread == std::this_thread::get_id()) return true;  // its thread ends after this tick
  t->bWaitedFor = true;
  s.changed.notify_all();
  s.changed.wait(hold, [t] { return t->bExited; });
  delete t;
  return true;
}

void sdl_timer_stop_all() {
  for (;;) {
    uint32_t id;
    {
      std::lock_guard<std::mutex> hold(timers().lock);
      if (timers().live.empty()) return;
      id = timers().live.begin()->first;
    }
    sdl_timer_stop(id);
  }
}
