#include "drv/sdl/synth.h"

#include <fluidsynth.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "drv/sdl/midi_queue.h"

namespace {
// A compact General MIDI font first: the large default one (FluidR3) takes some 30 MB for the
// samples of a piano and a drum kit alone.
const char* const COMPACT_SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const DEFAULT_SOUNDFONT = "/usr/share/sounds/sf2/default-GM.sf2";
const int POLYPHONY = 64;  // voices; the songs hold a few at a time, and each one costs memory
const double SYNTH_GAIN = 0.45;  // FluidSynth's own 0.2 leaves songs far below the effects
const size_t RENDER_CHUNK = 512;
const uint32_t TAIL_SECONDS = 3;  // reverb and chorus ring on this long after the last voice

struct Synth {
  // Guards the fields below it and every call into the synth but the font's load, which runs
  // alone: until bLoaded nothing else calls the synth. The renderer holds it for a whole block.
  std::mutex lock;
  std::condition_variable loadDone;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  std::thread loader;
  bool bLoaded = false;
  bool bLoading = false;
  size_t nTailFrames = 0;   // frames of ringing out after the last voice: nRate * TAIL_SECONDS
  size_t nQuietFrames = 0;  // frames rendered since the last voice ended

  // Messages from the music's timer thread wait here for the renderer, the holder of lock.
  MidiQueue pending;  // open while a synth is started
};
// Never destroyed: the audio thread may still mix while the process exits.
Synth& state() {
  static Synth* p = new Synth;
  return *p;
}

void SendNow(fluid_synth_t* fs, uint32_t dwMsg) {
  int status = dwMsg & 0xff, ch = status & 0x0f;
  int d1 = (dwMsg >> 8) & 0x7f, d2 = (dwMsg >> 16) & 0x7f;
  switch (status & 0xf0) {
    case 0x80: fluid_synth_noteoff(fs, ch, d1); break;
    case 0x90: fluid_synth_noteon(fs, ch, d1, d2); break;  // velocity 0 is a note off
    case 0xa0: fluid_synth_key_pressure(fs, ch, d1, d2); break;
    case 0xb0: fluid_synth_cc(fs, ch, d1, d2); break;
    case 0xc0: fluid_synth_program_change(fs, ch, d1); break;
    case 0xd0: fluid_synth_channel_pressure(fs, ch, d1); break;
    case 0xe0: fluid_synth_pitch_bend(fs, ch, d1 | (d2 << 7)); break;
    default: break;  // system messages and stray data bytes are not played
  }
}

void AllNotesOffNow(fluid_synth_t* fs) {
  for (int ch = 0; ch < 16; ch++) {
    fluid_synth_cc(fs, ch, 64, 0);  // sustain
    fluid_synth_cc(fs, ch, 66, 0);  // sostenuto
    fluid_synth_all_notes_off(fs, ch);
    fluid_synth_all_sounds_off(fs, ch);  // no release tails: the music stops at once
  }
}

// The caller holds lock and the font is in.
void ApplyPending(Synth& s) {
  s.pending.Drain([&s](uint32_t dwMsg) {
    if (dwMsg == MidiQueue::RESET)
      AllNotesOffNow(s.synth);
    else
      SendNow(s.synth, dwMsg);
  });
}

void LoadFont(fluid_synth_t* fs, std::string path) {
  bool bOk = fluid_synth_sfload(fs, path.c_str(), 1) != FLUID_FAILED;
  Synth& s = state();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.bLoaded = bOk;
    s.bLoading = false;
    if (bOk)
      ApplyPending(s);
    else
      s.pending.Close();
    s.loadDone.notify_all();
  }
  malloc_trim(0);  // the font's parse leaves megabytes of freed memory behind
}
}  // namespace

const char* synth_soundfont_path() {
  const char* path = getenv("TINTAMO_SOUNDFONT");
  if (path && *path) return path;
  return synth_soundfont_usable(COMPACT_SOUNDFONT) ? COMPACT_SOUNDFONT : DEFAULT_SOUNDFONT;
}

bool synth_soundfont_usable(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  char head[12];
  bool bOk = fread(head, 1, 12, f) == 12 && memcmp(head, "RIFF", 4) == 0 &&
             memcmp(head + 8, "sfbk", 4) == 0;
  fclose(f);
  return bOk;
}

bool synth_start(uint32_t nRate, const char* path) {
  if (!synth_soundfont_usable(path)) return false;
  Synth& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  if (s.synth) return false;
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return false;
  fluid_settings_setnum(settings, "synth.sample-rate", nRate);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(settings, "synth.threadsafe-api", 1);
  fluid_settings_setnum(settings, "synth.gain", SYNTH_GAIN);
  fluid_settings_setint(settings, "synth.polyphony", POLYPHONY);
  fluid_synth_t* fs = new_fluid_synth(settings);
  if (!fs) {
    delete_fluid_settings(settings);
    return false;
  }
  s.settings = settings;
  s.synth = fs;
  s.bLoaded = false;
  s.bLoading = true;
  s.pending.Open();
  s.nTailFrames = (size_t)nRate * TAIL_SECONDS;
  s.nQuietFrames = 0;
  s.loader = std::thread(LoadFont, fs, std::string(path));
  return true;
}

void synth_send(uint32_t dwMsg) {
  Synth& s = state();
  if (dwMsg & 0x80) s.pending.Push(dwMsg);
}

void synth_all_notes_off() {
  Synth& s = state();
  s.pending.PushReset();
}

void synth_stop() {
  Synth& s = state();
  std::thread loader;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    loader = std::move(s.loader);
  }
  if (loader.joinable()) loader.join();
  std::lock_guard<std::mutex> hold(s.lock);
  s.pending.Close();
  if (s.synth) delete_fluid_synth(s.synth);
  if (s.settings) delete_fluid_settings(s.settings);
  s.synth = nullptr;
  s.settings = nullptr;
  s.bLoaded = false;
}

bool synth_wait_loaded(uint32_t nTimeoutMs) {
  Synth& s = state();
  std::unique_lock<std::mutex> hold(s.lock);
  s.loadDone.wait_for(hold, std::chrono::milliseconds(nTimeoutMs), [&s] { return !s.bLoading; });
  return s.bLoaded;
}

void synth_mix(float* lpStereo, size_t nFrames) {
  Synth& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.synth || !s.bLoaded) return;
  ApplyPending(s);
  // With nothing sounding and the effects rung out the synth would only render silence.
  if (fluid_synth_get_active_voice_count(s.synth) > 0) {
    s.nQuietFrames = 0;
  } else if (s.nQuietFrames >= s.nTailFrames) {
    return;
  } else {
    s.nQuietFrames += nFrames;
  }
  float left[RENDER_CHUNK], right[RENDER_CHUNK];
  for (size_t done = 0; done < nFrames;) {
    int n = (int)(nFrames - done < RENDER_CHUNK ? nFrames - done : RENDER_CHUNK);
    if (done) ApplyPending(s);
    fluid_synth_write_float(s.synth, n, left, 0, 1, right, 0, 1);
    for (int i = 0; i < n; i++) {
      lpStereo[2 * (done + i)] += left[i];
      lpStereo[2 * (done + i) + 1] += right[i];
    }
    done += n;
  }
}
