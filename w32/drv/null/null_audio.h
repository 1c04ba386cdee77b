// The null driver's audio, for tests: effects mixed into a buffer the test pulls, MIDI messages
// recorded with the driven clock's time, and timers run on the test's own thread.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

enum class NullEffect { Play, Loop, Stop };
struct NullEffectEvent {
  uint32_t nTime;       // the driven clock (null_clock_peek)
  NullEffect kind;
  const void* lpClip;   // the image handed to PlaySoundA; null for Stop
};

enum class NullMidi { Open, Short, Reset, Close };
struct NullMidiEvent {
  uint32_t nTime;
  NullMidi kind;
  uint32_t dwMsg;  // Short only
};

// Without a device effects do nothing and midiOutOpen fails; without a synth only the latter.
void null_audio_set_device(bool bPresent);
void null_audio_set_synth(bool bPresent);
void null_audio_set_rate(uint32_t nRate);  // output rate of null_audio_render, 22050 at first

std::vector<NullEffectEvent> null_audio_effects();
std::vector<NullMidiEvent> null_audio_midi();
void null_audio_clear_events();

// Mixes the next nFrames of the effect channel: interleaved stereo floats.
std::vector<float> null_audio_render(size_t nFrames);

// Moves the driven clock on ms milliseconds, one at a time, and after each step calls every
// timer whose deadline has come, on the calling thread, in the order the timers were started.
// A timer is called at most once a step: one left behind by a jump of the clock (a sleep, a
// null_clock_advance) catches up one period a step, so a 1 ms timer is called once a step.
void null_timer_advance(uint32_t ms);
size_t null_timer_count();  // timers started and not yet stopped
