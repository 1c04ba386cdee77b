/*
 * Gathers the null driver's clock, video, audio and print tables into one Driver, with no lock
 * table.
 */
#include "drv/drv.h"

extern const DrvClock null_clock;
extern const DrvVideo null_video;
extern const DrvAudio null_audio;
extern const DrvPrint null_print;

extern constexpr Driver drv_null = [] {
  Driver t{};
  t.name = "null";
  t.clock = &null_clock;
  t.video = &null_video;
  t.audio = &null_audio;
  t.print = &null_print;
  t.locks = nullptr;
  return t;
}();
