#include "drv/drv.h"

extern const DrvClock sdl_clock;
extern const DrvAudio sdl_audio;

const Driver drv_sdl = {
    "sdl",
    &sdl_clock,
    nullptr,
    &sdl_audio,
    nullptr,
};
