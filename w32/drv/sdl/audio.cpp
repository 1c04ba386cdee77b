// The sdl driver's audio: one SDL output device whose callback mixes the effect channel and
// the synth. The device opens at the first use; without one, effects do nothing and the synth
// cannot be opened. Timers, synth and device are stopped at exit before the program's static
// objects go, since a timer callback may still use them. The device is asked for 32-bit float
// stereo at 48 kHz, so SDL's disk driver (SDL_AUDIODRIVER=disk) writes raw f32 stereo frames.
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "drv/audio.h"
#include "drv/audio_mixer.h"
#include "drv/sdl/audio_timer.h"
#include "drv/sdl/synth.h"
#include "drv/sdl/thread_priority.h"

namespace {
const int WANTED_RATE = 48000;
const int BUFFER_FRAMES = 1024;

void Shutdown();

// Registered after the program's static objects are built, so it runs before they are destroyed.
void StopAtExit() {
  static std::once_flag registered;
  std::call_once(registered, [] { atexit(Shutdown); });
}

struct Device {
  std::once_flag opened;
  SDL_AudioDeviceID id = 0;
  int nRate = 0;
};

Device& device() {
  static Device* p = new Device;
  return *p;
}

void SDLCALL FillBuffer(void*, Uint8* stream, int len) {
  // SDL's audio thread, the same one for every buffer: as timely as the music's timer.
  static thread_local bool bRaised = false;
  if (!bRaised) {
    sdl_ask_for_real_time();
    bRaised = true;
  }
  float* out = (float*)stream;
  size_t nFrames = (size_t)len / (2 * sizeof(float));
  memset(stream, 0, (size_t)len);
  synth_mix(out, nFrames);
  mixer_mix(out, nFrames);
  for (size_t i = 0; i < 2 * nFrames; i++) {
    if (out[i] > 1.0f) out[i] = 1.0f;
    if (out[i] < -1.0f) out[i] = -1.0f;
  }
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes every step of a failed device search to stderr; SDL loads the same library, so
// its handler, set here, keeps that quiet.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set_handler = (int (*)(Handler))dlsym(alsa, "snd_lib_error_set_handler");
  if (set_handler) set_handler(IgnoreAlsaError);
}

void NoDevice() { fprintf(stderr, "tintamo: no sound device: playing without sound\n"); }

void OpenDevice() {
  StopAtExit();
  Device& d = device();
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    NoDevice();
    return;
  }
  SDL_AudioSpec want = {}, have = {};
  want.freq = WANTED_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = BUFFER_FRAMES;
  want.callback = FillBuffer;
  d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (d.id == 0) {
    NoDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  d.nRate = have.freq;
  mixer_set_rate((uint32_t)have.freq);
  SDL_PauseAudioDevice(d.id, 0);
}

bool HaveDevice() {
  std::call_once(device().opened, OpenDevice);
  return device().id != 0;
}

bool PlayEffect(const DrvClip* clip, bool bLoop) {
  if (!HaveDevice()) return false;
  mixer_play(clip, bLoop);
  return true;
}

bool SynthAvailable() {
  if (!HaveDevice()) return false;
  const char* path = synth_soundfont_path();
  if (synth_soundfont_usable(path)) return true;
  static std::once_flag told;
  std::call_once(told, [path] { fprintf(stderr, "tintamo: no sound font %s: playing without music\n", path); });
  return false;
}

bool SynthOpen() { return HaveDevice() && synth_start((uint32_t)device().nRate, synth_soundfont_path()); }

uint32_t StartTimer(uint32_t period_ms, bool periodic, DrvTimerTick tick, uintptr_t a, uintptr_t b) {
  StopAtExit();
  return sdl_timer_start(period_ms, periodic, tick, a, b);
}

void Shutdown() {
  sdl_timer_stop_all();
  synth_stop();
  Device& d = device();
  if (d.id) {
    SDL_CloseAudioDevice(d.id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.id = 0;
  }
}
}  // namespace

extern constexpr DrvAudio sdl_audio = [] {
  DrvAudio t{};
  t.play_effect = PlayEffect;
  t.synth_available = SynthAvailable;
  t.synth_open = SynthOpen;
  t.synth_short_msg = synth_send;
  t.synth_reset = synth_all_notes_off;
  t.synth_close = synth_stop;
  t.timer_start = StartTimer;
  t.timer_stop = sdl_timer_stop;
  t.shutdown = Shutdown;
  return t;
}();
