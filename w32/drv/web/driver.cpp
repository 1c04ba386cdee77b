// The browser's driver: the page around the program (site/host.js) shows the picture on a
// canvas, gives the input and the sound, keeps the working folder; these files talk to it.
#include "drv/drv.h"

extern const DrvClock web_clock;
extern const DrvVideo web_video;
extern const DrvAudio web_audio;
extern const DrvPrint web_print;
extern const DrvNamedLocks web_locks;

const Driver drv_web = {
    "web", &web_clock, &web_video, &web_audio, &web_print, &web_locks,
};

const Driver& drv_default() { return drv_web; }
