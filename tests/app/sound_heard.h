// What the sound tests write and count: a short song, the notes and the effects heard.
#pragma once

#include <fstream>

#include "drv/null/null_audio.h"

// Format 0: a note at tick 0 and one at tick 300, End of Track at tick 2000.
inline void WriteSong() {
  const unsigned char song[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xF4,
                                'M', 'T', 'r', 'k', 0, 0, 0, 14, 0x00, 0x90, 0x3C, 0x40, 0x82, 0x2C,
                                0x90, 0x3E, 0x40, 0x8D, 0x24, 0xFF, 0x2F, 0x00};
  std::ofstream("kroma7.mid", std::ios::binary).write((const char*)song, sizeof song);
}

inline int NotesHeard() {
  int n = 0;
  for (const NullMidiEvent& e : null_audio_midi()) n += e.kind == NullMidi::Short && (e.dwMsg & 0xF0) == 0x90;
  return n;
}

// Effects started (a stop is no sound).
inline int EffectsStarted() {
  int n = 0;
  for (const NullEffectEvent& e : null_audio_effects()) n += e.kind != NullEffect::Stop;
  return n;
}
