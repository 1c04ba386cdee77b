/*
 * Ties four interface tables into the driver named sdl; its last slot is null.
 */
#include "drv/drv.h"

extern const DrvClock sdl_clock;
extern const DrvVideo sdl_video;
extern const DrvAudio sdl_audio;
extern const DrvPrint sdl_print;

const Driver drv_sdl = {
    "sdl",
    &sdl_clock,
    &sdl_video,
    &sdl_audio,
    &sdl_print,
    nullptr,
};
