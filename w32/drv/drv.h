// The backend under the DLL folders: one table of functions per area, filled by the sdl driver
// (a real display, audio device, synth and printers) or the null driver (headless, for tests).
// The DLL folders call only these tables, never SDL, FluidSynth, cairo or CUPS themselves.
#pragma once

#include <stdint.h>

struct DrvClock {
  uint32_t (*now_ms)();           // milliseconds since the machine started
  void (*sleep_ms)(uint32_t ms);
};

struct DrvVideo;  // drv/video.h
struct DrvAudio;  // drv/audio.h
struct DrvPrint;  // drv/print.h

struct Driver {
  const char* name;
  const DrvClock* clock;
  const DrvVideo* video;
  const DrvAudio* audio;
  const DrvPrint* print;
};

extern const Driver drv_sdl;
extern const Driver drv_null;

// The driver in use: chosen by drv_select, else by TINTAMO_DRIVER ("sdl" or "null"), else sdl.
const Driver& drv();
void drv_select(const Driver& driver);
