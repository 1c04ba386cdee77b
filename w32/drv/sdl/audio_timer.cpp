#include "drv/sdl/audio_timer.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// A deadline this far behind is given up and taken from now, so that a stalled machine does
// not get a burst of catch-up ticks.
const auto MAX_LATENESS = std::chrono::milliseconds(100);

struct Timer {
  uint32_t id;
  std::chrono::milliseconds period;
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

void RaisePriority() {
  sched_param param = {};
  param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);  // refused without privileges
}

void RunTimer(Timer* t) {
  RaisePriority();
  Timers& s = timers();
  std::unique_lock<std::mutex> hold(s.lock);
  auto deadline = Clock::now() + t->period;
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
  Timer* t = new Timer{0, std::chrono::milliseconds(period_ms), periodic, tick, a, b, {}};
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
