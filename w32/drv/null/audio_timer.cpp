// Timers of the null driver: deadlines on the driven clock, ticks run by null_timer_advance.
#include "drv/null/audio_timer.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "drv/null/clock.h"
#include "drv/null/null_audio.h"

namespace {
struct Timer {
  uint32_t nPeriod;
  bool bPeriodic;
  DrvTimerTick tick;
  uintptr_t a, b;
  uint32_t nDeadline;
};

struct Timers {
  std::mutex lock;
  std::condition_variable tickDone;
  std::map<uint32_t, Timer> live;  // ids rise, so map order is start order
  uint32_t nLastId = 0;
  uint32_t nInTick = 0;  // id of the timer whose tick runs, else 0
  std::thread::id tickThread;
};

Timers& timers() {
  static Timers* p = new Timers;
  return *p;
}

// The signed difference keeps the order right when the clock wraps: at 0xFFFFFFFE a deadline of 5
// gives -7, not yet due. It holds while the two are less than 2^31 ms apart.
bool IsDue(uint32_t nNow, uint32_t nDeadline) { return (int32_t)(nNow - nDeadline) >= 0; }
}  // namespace

uint32_t null_timer_start(uint32_t period_ms, bool periodic, DrvTimerTick tick, uintptr_t a,
                          uintptr_t b) {
  Timers& s = timers();
  std::lock_guard<std::mutex> hold(s.lock);
  uint32_t id;
  // 0 means failure to the caller, and after a wrap an id may still be in use; both are skipped.
  do {
    id = ++s.nLastId;
  } while (id == 0 || s.live.count(id));
  s.live[id] = Timer{period_ms, periodic, tick, a, b, null_clock_peek() + period_ms};
  return id;
}

bool null_timer_stop(uint32_t id) {
  Timers& s = timers();
  std::unique_lock<std::mutex> hold(s.lock);
  // Erased before any wait, so no further tick can start.
  if (!s.live.erase(id)) return false;
  // A tick that stops its own timer would otherwise wait for itself for ever.
  if (s.nInTick == id && s.tickThread == std::this_thread::get_id()) return true;
  s.tickDone.wait(hold, [&s, id] { return s.nInTick != id; });
  return true;
}

void null_timer_stop_all() {
  Timers& s = timers();
  std::lock_guard<std::mutex> hold(s.lock);
  s.live.clear();
}

void null_timer_advance(uint32_t ms) {
  Timers& s = timers();
  for (uint32_t step = 0; step < ms; step++) {
    null_clock_advance(1);
    // The ids are copied because a tick may start or stop timers; each is looked up again below,
    // and a timer started in a tick first gets its turn at the next step.
    std::vector<uint32_t> ids;
    {
      std::lock_guard<std::mutex> hold(s.lock);
      for (auto& entry : s.live) ids.push_back(entry.first);
    }
    for (uint32_t id : ids) {
      std::unique_lock<std::mutex> hold(s.lock);
      auto it = s.live.find(id);
      if (it == s.live.end() || !IsDue(null_clock_peek(), it->second.nDeadline)) continue;
      // A copy, since the entry may be erased while the tick runs unlocked.
      Timer t = it->second;
      // The next deadline counts from the old one, not from now, so a late tick causes no drift.
      if (t.bPeriodic)
        it->second.nDeadline += t.nPeriod;
      else
        s.live.erase(it);
      s.nInTick = id;
      s.tickThread = std::this_thread::get_id();
      // The tick may call null_timer_start or null_timer_stop, which take this lock.
      hold.unlock();
      t.tick(id, t.a, t.b);
      hold.lock();
      s.nInTick = 0;
      s.tickDone.notify_all();
    }
  }
}

size_t null_timer_count() {
  std::lock_guard<std::mutex> hold(timers().lock);
  return timers().live.size();
}
