/*
 * Joins the null driver's tables into one Driver, without named locks.
 */
#include "drv/drv.h"

extern const DrvClock null_clock;
extern const DrvVideo null_video;
extern const DrvAudio null_audio;
extern const DrvPrint null_print;

const Driver drv_null = {
    "null",
    &null_clock,
    &null_video,
    &null_audio,
    &null_print,
    nullptr,
};
