// The backend under the DLL folders: one table of functions per area, filled by the sdl driver
// (a real display, audio device, synth and printers), the null driver (headless, for tests) or
// the web driver (the browser). The DLL folders call only these tables, never the platform.
#pragma once

#include <stdint.h>

struct DrvClock {
  uint32_t (*now_ms)();           // milliseconds since the machine started
  void (*sleep_ms)(uint32_t ms);
};

struct DrvVideo;  // drv/video.h
struct DrvAudio;  // drv/audio.h
struct DrvPrint;  // drv/print.h

// Named locks that other copies of the program see where lock files do not reach them (the
// browser's other tabs of the same site).
struct DrvNamedLocks {
  // Holds the lock named name until the process ends; false when another copy holds it.
  bool (*hold)(const char* name);
  // The box a copy shows when hold() is refused, as the first copy cannot be raised from here.
  const char* held_elsewhere_text;
  const char* held_elsewhere_caption;
};

// The areas of a driver. clock is never null; each other area may be: the calls of that area then
// answer as where there is no such device (no window opens and DirectDrawCreate fails; no sound
// or timers, midiOutGetNumDevs 0; no printer queues, only the PDF file).
struct Driver {
  const char* name;
  const DrvClock* clock;
  const DrvVideo* video;
  const DrvAudio* audio;
  const DrvPrint* print;
  const DrvNamedLocks* locks;  // null: the lock files are enough
  // Called when WinMain has returned, before the process ends; null: nothing to do.
  void (*program_ended)();
};

extern const Driver drv_sdl;
extern const Driver drv_null;
extern const Driver drv_web;

// The program's own driver, picked by the build: on Linux TINTAMO_DRIVER ("sdl" or "null"),
// else sdl; a name that is no driver ends the process with a line naming the drivers there are.
// In the browser the web driver.
const Driver& drv_default();
// On Linux, the driver of that name; null when there is none.
const Driver* drv_named(const char* name);
// The driver in use: chosen by drv_select, else drv_default().
const Driver& drv();
void drv_select(const Driver& driver);
