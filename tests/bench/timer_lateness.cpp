// The music's clock: a periodic 1 ms multimedia timer (timeSetEvent on the sdl driver, as the
// sequencer starts it) left running for a while. Each callback's lateness is measured against
// the ideal schedule start + n ms; printed: callbacks, median, p99 and max lateness, and the
// drift (how much later the last second's callbacks are than the first second's), the
// callbacks against the deadlines passed before the kill, how many came over 1 and 4 ms late, and
// the scheduling class the callbacks ran in.
// With --music the callbacks also play (a note on or off every 100 ms on the default MIDI output
// device, which the synth renders) and the time those callbacks spend sending is printed too.
//   timer_lateness [seconds] [--music]   (default 60)
#include <mmsystem.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

Clock::time_point g_start;
std::vector<int64_t> g_arrivals;  // microseconds since g_start
std::vector<int64_t> g_sending;   // microseconds spent in midiOutShortMsg, per callback
std::atomic<size_t> g_count{0};
int g_policy = -1;  // of the callbacks' thread, read in the first one
HMIDIOUT g_device = NULL;

int64_t Since(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t).count();
}

void CALLBACK OnTick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  size_t n = g_count.load(std::memory_order_relaxed);
  if (n < g_arrivals.size()) {
    g_arrivals[n] = Since(g_start);
    if (n == 0) g_policy = sched_getscheduler(0);
    if (g_device) {
      auto before = Clock::now();
      if (n % 100 == 0) midiOutShortMsg(g_device, n % 200 ? 0x003C80 : 0x643C90);
      g_sending[n] = Since(before);
    }
    g_count.store(n + 1, std::memory_order_release);
  }
}

double Percentile(std::vector<int64_t> values, double p) {
  if (values.empty()) return 0;
  size_t k = std::min(values.size() - 1, (size_t)(p * (values.size() - 1) + 0.5));
  std::nth_element(values.begin(), values.begin() + k, values.end());
  return values[k] / 1000.0;
}
}  // namespace

int main(int argc, char** argv) {
  int nSeconds = argc > 1 ? atoi(argv[1]) : 60;
  if (nSeconds < 2) nSeconds = 2;
  bool bMusic = argc > 2 && strcmp(argv[2], "--music") == 0;
  const UINT PERIOD = 1;
  g_arrivals.assign((size_t)nSeconds * 1000 + 1000, 0);
  g_sending.assign(g_arrivals.size(), 0);
  if (bMusic && midiOutOpen(&g_device, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    fprintf(stderr, "timer_lateness: no MIDI output device\n");
    return 1;
  }
  timeBeginPeriod(PERIOD);
  g_start = Clock::now();
  UINT id = timeSetEvent(PERIOD, PERIOD, OnTick, 0, TIME_PERIODIC);
  if (!id) {
    fprintf(stderr, "timer_lateness: timeSetEvent failed\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(nSeconds));
  // Every deadline up to a little before the kill must have had its callback.
  long long nDue = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start).count() - 5;
  timeKillEvent(id);
  timeEndPeriod(PERIOD);
  if (g_device) midiOutClose(g_device);

  size_t nCount = g_count.load(std::memory_order_acquire);
  std::vector<int64_t> lateness(nCount);
  for (size_t i = 0; i < nCount; i++) lateness[i] = g_arrivals[i] - (int64_t)(i + 1) * 1000 * PERIOD;
  size_t nSecond = std::min(nCount, (size_t)1000);
  std::vector<int64_t> first(lateness.begin(), lateness.begin() + nSecond);
  std::vector<int64_t> last(lateness.end() - nSecond, lateness.end());
  int64_t nMax = nCount ? *std::max_element(lateness.begin(), lateness.end()) : 0;
  printf("seconds %d callbacks %zu due %lld\n", nSeconds, nCount, nDue / PERIOD);
  printf("lateness_ms median %.3f p99 %.3f max %.3f\n", Percentile(lateness, 0.5), Percentile(lateness, 0.99),
         nMax / 1000.0);
  printf("drift_ms %.3f\n", Percentile(last, 0.5) - Percentile(first, 0.5));
  if (bMusic) {
    std::vector<int64_t> sending;
    for (size_t i = 0; i < nCount; i += 100) sending.push_back(g_sending[i]);
    printf("sending_ms p99 %.3f max %.3f\n", Percentile(sending, 0.99), *std::max_element(sending.begin(), sending.end()) / 1000.0);
  }
  printf("class %s\n", g_policy == SCHED_FIFO ? "fifo" : g_policy == SCHED_RR ? "rr" : g_policy == SCHED_OTHER ? "other" : "unknown");
  printf("late_callbacks over_1ms %ld over_4ms %ld\n",
         (long)std::count_if(lateness.begin(), lateness.end(), [](int64_t v) { return v > 1000; }),
         (long)std::count_if(lateness.begin(), lateness.end(), [](int64_t v) { return v > 4000; }));
  return 0;
}
