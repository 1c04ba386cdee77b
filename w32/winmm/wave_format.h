// Reading the format and the sample data of a RIFF WAVE image in memory.
#pragma once

#include "drv/audio.h"

// PCM, 1 or 2 channels, 8 or 16 bits, any rate. The RIFF size bounds every chunk, since an image
// in memory has no other length; a data chunk that claims more is cut to it.
bool ParseWaveImage(const void* lpImage, DrvClip* lpClip);
