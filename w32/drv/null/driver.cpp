#include "drv/drv.h"

extern const DrvClock null_clock;
extern const DrvAudio null_audio;

const Driver drv_null = {
    "null",
    &null_clock,
    nullptr,
    &null_audio,
    nullptr,
};
