// The embedded FluidSynth synth behind midiOut device 0. The soundfont loads on a thread of its
// own, so that opening returns at once; messages sent meanwhile wait in a queue and are played
// in order as soon as the font is in. Only the samples of the presets in use are loaded.
#pragma once

#include <stddef.h>
#include <stdint.h>

// TINTAMO_SOUNDFONT, else the system's General MIDI soundfont.
const char* synth_soundfont_path();
bool synth_soundfont_usable(const char* path);  // a readable SF2 file

bool synth_start(uint32_t nRate, const char* path);  // false: no soundfont or no synth
void synth_send(uint32_t dwMsg);
void synth_all_notes_off();
void synth_stop();  // waits for a load under way
bool synth_wait_loaded(uint32_t nTimeoutMs);  // true once the font is in (for tests)
void synth_mix(float* lpStereo, size_t nFrames);  // adds the synth's output; silent until loaded
