// The effect channel shared by both drivers: one voice at a time, resampled by linear
// interpolation to the output rate and added into a stereo float buffer. A voice that is cut
// off (replaced or stopped) fades out over MIXER_FADE_MS instead of stopping on a click.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "drv/audio.h"

const uint32_t MIXER_FADE_MS = 2;

void mixer_set_rate(uint32_t nRate);  // the output rate; call before the first mix
void mixer_play(const DrvClip* clip, bool bLoop);  // null or an empty clip only stops
void mixer_mix(float* lpStereo, size_t nFrames);  // adds the channel into the buffer
