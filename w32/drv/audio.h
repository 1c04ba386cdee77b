// The audio backend under winmm: one effect channel, the MIDI synth and the multimedia timer.
#pragma once

#include <stddef.h>
#include <stdint.h>

// A PCM clip in the caller's memory, played from there without a copy.
struct DrvClip {
  const void* lpSource;  // the whole image the caller handed over (for the null driver's log)
  const uint8_t* lpData; // first sample frame
  uint32_t nFrames;
  uint32_t nRate;      // frames per second
  uint16_t nChannels;  // 1 or 2
  uint16_t nBits;      // 8 (unsigned) or 16 (signed little-endian)
};

// Called on the timer's thread with the id of the timer and the two words given at its start.
typedef void (*DrvTimerTick)(uint32_t id, uintptr_t a, uintptr_t b);

struct DrvAudio {
  // The effect channel: a clip replaces the one that sounds; null stops it. False: no device.
  bool (*play_effect)(const DrvClip* clip, bool loop);

  // The MIDI synth behind midiOut device 0. open fails without an audio device or soundfont.
  bool (*synth_available)();
  bool (*synth_open)();
  void (*synth_short_msg)(uint32_t msg);
  void (*synth_reset)();  // every sounding note off at once, sustain off
  void (*synth_close)();

  // Timers with absolute deadlines; id 0 means failure. stop waits for a tick under way, unless
  // called from inside that tick; either way the tick is not called again. False: unknown id.
  uint32_t (*timer_start)(uint32_t period_ms, bool periodic, DrvTimerTick tick, uintptr_t a,
                          uintptr_t b);
  bool (*timer_stop)(uint32_t id);

  // Stops every timer, then the synth and the device; called once before the process ends.
  void (*shutdown)();
};
