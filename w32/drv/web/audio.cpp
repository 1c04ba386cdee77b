// The web driver's audio: effects and the synth through the page's Web Audio (site/host.js);
// the multimedia timers are in timers.cpp.
#include <emscripten.h>

#include "drv/audio.h"
#include "drv/web/timers.h"

namespace {
EM_JS(int, host_play_effect, (const void* key, const uint8_t* data, uint32_t frames, uint32_t rate, int channels,
                              int bits, int loop),
      { return WebHost.playEffect(key, data, frames, rate, channels, bits, loop != 0) ? 1 : 0; });
EM_JS(void, host_stop_effect, (), { WebHost.stopEffect(); });
EM_JS(int, host_synth_available, (), { return WebHost.synthAvailable() ? 1 : 0; });
EM_JS(int, host_synth_open, (), { return WebHost.synthOpen() ? 1 : 0; });
EM_JS(void, host_synth_message, (uint32_t msg, double due), { WebHost.synthMessage(msg, due); });
EM_JS(void, host_synth_reset, (), { WebHost.synthReset(); });
EM_JS(void, host_synth_close, (), { WebHost.synthClose(); });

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
// A message sent by a timer's tick sounds when the tick was due, not when the page ran it.
void synth_short_msg(uint32_t msg) {
  const double due = web_tick_due();
  host_synth_message(msg, due ? due : emscripten_get_now());
}
void synth_reset() { host_synth_reset(); }
void synth_close() { host_synth_close(); }

void shutdown() {
  web_timers_shutdown();
  host_synth_close();
  host_stop_effect();
}
}  // namespace

extern constexpr DrvAudio web_audio = [] {
  DrvAudio t{};
  t.play_effect = play_effect;
  t.synth_available = synth_available;
  t.synth_open = synth_open;
  t.synth_short_msg = synth_short_msg;
  t.synth_reset = synth_reset;
  t.synth_close = synth_close;
  t.timer_start = web_timer_start;
  t.timer_stop = web_timer_stop;
  t.shutdown = shutdown;
  return t;
}();
