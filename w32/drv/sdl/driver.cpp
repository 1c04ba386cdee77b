/*
 * Gathers the clock, video, audio and print tables into one Driver called "sdl", without a locks
 * table.
 */
#include "drv/drv.h"

extern const DrvClock sdl_clock;
extern const DrvVideo sdl_video;
extern const DrvAudio sdl_audio;
extern const DrvPrint sdl_print;

extern constexpr Driver drv_sdl = [] {
  Driver t{};
  t.name = "sdl";
  t.clock = &sdl_clock;
  t.video = &sdl_video;
  t.audio = &sdl_audio;
  t.print = &sdl_print;
  t.locks = nullptr;
  return t;
}();
