#include "drv/web/timers.h"

#include <emscripten.h>

#include <vector>

namespace {
EM_JS(void, host_timers_running, (int running), { WebHost.timersRunning(running != 0); });

struct Timer {
  uint32_t id;
  uint32_t period_ms;
  bool periodic;
  DrvTimerTick tick;
  uintptr_t a, b;
  double deadline;
};
std::vector<Timer> g_timers;
uint32_t g_next_id = 1;
double g_tick_due = 0;
}  // namespace

uint32_t web_timer_start(uint32_t period_ms, bool periodic, DrvTimerTick tick, uintptr_t a, uintptr_t b) {
  if (!tick) return 0;
  uint32_t id = g_next_id++;
  g_timers.push_back(Timer{id, period_ms ? period_ms : 1, periodic, tick, a, b, emscripten_get_now() + period_ms});
  host_timers_running(1);
  return id;
}

bool web_timer_stop(uint32_t id) {
  for (size_t i = 0; i < g_timers.size(); ++i) {
    if (g_timers[i].id != id) continue;
    g_timers.erase(g_timers.begin() + (long)i);
    if (g_timers.empty()) host_timers_running(0);
    return true;
  }
  return false;
}

void web_timers_shutdown() {
  g_timers.clear();
  host_timers_running(0);
}

double web_tick_due() { return g_tick_due; }

// Called by the page with its clock: every tick that is due, deadlines kept absolute. A tick
// may stop its own or another timer.
extern "C" EMSCRIPTEN_KEEPALIVE void web_run_timers(double now) {
  for (size_t i = 0; i < g_timers.size();) {
    Timer timer = g_timers[i];
    if (timer.deadline > now) {
      ++i;
      continue;
    }
    if (timer.periodic) {
      g_timers[i].deadline += timer.period_ms;
    } else {
      g_timers.erase(g_timers.begin() + (long)i);
      if (g_timers.empty()) host_timers_running(0);
    }
    g_tick_due = timer.deadline;
    timer.tick(timer.id, timer.a, timer.b);
    g_tick_due = 0;
    // The tick may have changed the list: start over; the ticks already run are not due again.
    i = 0;
  }
}
