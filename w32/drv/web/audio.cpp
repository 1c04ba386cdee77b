// The web driver's audio: effects and the synth through the page's Web Audio (site/host.js),
// and the multimedia timers, run by the page between the program's turns.
#include <emscripten.h>

#include <vector>

#include "drv/audio.h"

namespace {
EM_JS(int, host_play_effect, (const void* key, const uint8_t* data, uint32_t frames, uint32_t rate, int channels,
                              int bits, int loop),
      { return WebHost.playEffect(key, data, frames, rate, channels, bits, loop != 0) ? 1 : 0; });
EM_JS(void, host_stop_effect, (), { WebHost.stopEffect(); });
EM_JS(int, host_synth_available, (), { return WebHost.synthAvailable() ? 1 : 0; });
EM_JS(int, host_synth_open, (), { return WebHost.synthOpen() ? 1 : 0; });
EM_JS(void, host_synth_message, (uint32_t msg), { WebHost.synthMessage(msg); });
EM_JS(void, host_synth_reset, (), { WebHost.synthReset(); });
EM_JS(void, host_synth_close, (), { WebHost.synthClose(); });
EM_JS(void, host_timers_running, (int running), { WebHost.timersRunning(running != 0); });

bool play_effect(const DrvClip* clip, bool loop) {
  if (!clip || clip->nFrames == 0) {
    host_stop_effect();
    return true;
  }
  return host_play_effect(clip->lpData, clip->lpData, clip->nFrames, clip->nRate, clip->nChannels, clip->nBits,
                          loop ? 1 : 0) != 0;
}

bool synth_available() { return host_synth_available() != 0; }
bool synth_open() { return host_synth_open() != 0; }
void synth_short_msg(uint32_t msg) { host_synth_message(msg); }
void synth_reset() { host_synth_reset(); }
void synth_close() { host_synth_close(); }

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

uint32_t timer_start(uint32_t period_ms, bool periodic, DrvTimerTick tick, uintptr_t a, uintptr_t b) {
  if (!tick) return 0;
  uint32_t id = g_next_id++;
  g_timers.push_back(Timer{id, period_ms ? period_ms : 1, periodic, tick, a, b, emscripten_get_now() + period_ms});
  host_timers_running(1);
  return id;
}

bool timer_stop(uint32_t id) {
  for (size_t i = 0; i < g_timers.size(); ++i) {
    if (g_timers[i].id != id) continue;
    g_timers.erase(g_timers.begin() + (long)i);
    if (g_timers.empty()) host_timers_running(0);
    return true;
  }
  return false;
}

void shutdown() {
  g_timers.clear();
  host_timers_running(0);
  host_synth_close();
  host_stop_effect();
}
}  // namespace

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
    timer.tick(timer.id, timer.a, timer.b);
    // The tick may have changed the list: start over; the ticks already run are not due again.
    i = 0;
  }
}

extern const DrvAudio web_audio = {play_effect, synth_available, synth_open, synth_short_msg, synth_reset,
                                   synth_close, timer_start,     timer_stop, shutdown};
