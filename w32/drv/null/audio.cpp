// The null driver's audio: effects into a buffer the test pulls, MIDI into a record.
#include <mutex>

#include "drv/audio.h"
#include "drv/audio_mixer.h"
#include "drv/null/audio_timer.h"
#include "drv/null/clock.h"
#include "drv/null/null_audio.h"

namespace {
const uint32_t DEFAULT_RATE = 22050;

// One mutex guards every field. bRateSet tells whether the mixer has been given an output rate
// yet, by the test or by default.
struct NullAudio {
  std::mutex lock;
  bool bDevice = true;
  bool bSynth = true;
  bool bRateSet = false;
  std::vector<NullEffectEvent> effects;
  std::vector<NullMidiEvent> midi;
};

// Allocated on first use and never deleted, so a call made while static objects are being
// destroyed still finds it.
NullAudio& state() {
  static NullAudio* p = new NullAudio;
  return *p;
}

// The caller must hold the lock, since bRateSet is read and written here without taking it. A rate
// the test set earlier stays: after null_audio_set_rate(44100) this does nothing.
void EnsureRate() {
  NullAudio& s = state();
  if (!s.bRateSet) {
    mixer_set_rate(DEFAULT_RATE);
    s.bRateSet = true;
  }
}

// Without a device it returns false before recording or mixing anything.
bool PlayEffect(const DrvClip* clip, bool bLoop) {
  NullAudio& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.bDevice) return false;
  EnsureRate();
  // A null clip means Stop whatever bLoop says. It is still recorded and passed on to the mixer.
  NullEffect kind = !clip ? NullEffect::Stop : bLoop ? NullEffect::Loop : NullEffect::Play;
  // Peeking gives the event its time without moving the clock, so recording does not disturb what
  // the test measures.
  s.effects.push_back({null_clock_peek(), kind, clip ? clip->lpSource : nullptr});
  mixer_play(clip, bLoop);
  return true;
}

void RecordMidi(NullMidi kind, uint32_t dwMsg) {
  NullAudio& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  s.midi.push_back({null_clock_peek(), kind, dwMsg});
}

bool SynthAvailable() {
  NullAudio& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.bDevice && s.bSynth;
}

bool SynthOpen() {
  // SynthAvailable has released the lock by the time RecordMidi takes it. The mutex is not
  // recursive, so holding it across both calls would deadlock.
  if (!SynthAvailable()) return false;
  RecordMidi(NullMidi::Open, 0);
  return true;
}

void SynthShortMsg(uint32_t dwMsg) { RecordMidi(NullMidi::Short, dwMsg); }
void SynthReset() { RecordMidi(NullMidi::Reset, 0); }
void SynthClose() { RecordMidi(NullMidi::Close, 0); }
void Shutdown() { null_timer_stop_all(); }
}  // namespace

void null_audio_set_device(bool bPresent) {
  std::lock_guard<std::mutex> hold(state().lock);
  state().bDevice = bPresent;
}

void null_audio_set_synth(bool bPresent) {
  std::lock_guard<std::mutex> hold(state().lock);
  state().bSynth = bPresent;
}

void null_audio_set_rate(uint32_t nRate) {
  std::lock_guard<std::mutex> hold(state().lock);
  mixer_set_rate(nRate);
  state().bRateSet = true;
}

std::vector<NullEffectEvent> null_audio_effects() {
  std::lock_guard<std::mutex> hold(state().lock);
  return state().effects;
}

std::vector<NullMidiEvent> null_audio_midi() {
  std::lock_guard<std::mutex> hold(state().lock);
  return state().midi;
}

// Forgets the records only; the rate and the device and synth flags stay as they were.
void null_audio_clear_events() {
  std::lock_guard<std::mutex> hold(state().lock);
  state().effects.clear();
  state().midi.clear();
}

std::vector<float> null_audio_render(size_t nFrames) {
  {
    // The rate must be settled before mixing. The lock ends with this block, so mixer_mix runs
    // without it.
    std::lock_guard<std::mutex> hold(state().lock);
    EnsureRate();
  }
  // Two floats a frame, so 100 frames give 200 values, starting from silence.
  std::vector<float> out(2 * nFrames, 0.0f);
  mixer_mix(out.data(), nFrames);
  return out;
}

extern constexpr DrvAudio null_audio = [] {
  DrvAudio t{};
  t.play_effect = PlayEffect;
  t.synth_available = SynthAvailable;
  t.synth_open = SynthOpen;
  t.synth_short_msg = SynthShortMsg;
  t.synth_reset = SynthReset;
  t.synth_close = SynthClose;
  t.timer_start = null_timer_start;
  t.timer_stop = null_timer_stop;
  t.shutdown = Shutdown;
  return t;
}();
