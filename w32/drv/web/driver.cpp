// The browser's driver: the page around the program (site/host.js) shows the picture on a
// canvas, gives the input and the sound, keeps the working folder; these files talk to it.
#include "drv/drv.h"
#include "drv/web/host.h"

extern const DrvClock web_clock;
extern const DrvVideo web_video;
extern const DrvAudio web_audio;
extern const DrvPrint web_print;
extern const DrvNamedLocks web_locks;

extern constexpr Driver drv_web = [] {
  Driver t{};
  t.name = "web";
  t.clock = &web_clock;
  t.video = &web_video;
  t.audio = &web_audio;
  t.print = &web_print;
  t.locks = &web_locks;
  t.program_ended = web_host_end;
  return t;
}();

const Driver& drv_default() { return drv_web; }
