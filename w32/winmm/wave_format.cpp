/*
 * Walks the chunks of a RIFF WAVE image, checks the format chunk and fills a clip from the first
 * data chunk after it. The samples are not copied: the clip points into the image, which must
 * outlive it.
 */
#include "winmm/wave_format.h"

#include <string.h>

namespace {
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
uint16_t Read16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

const uint16_t WAVE_FORMAT_PCM = 1;
}  // namespace

bool ParseWaveImage(const void* lpImage, DrvClip* lpClip) {
  const uint8_t* p = (const uint8_t*)lpImage;
  if (memcmp(p, "RIFF", 4) != 0 || memcmp(p + 8, "WAVE", 4) != 0) return false;
  // The RIFF size counts from byte 8. Offsets are 64-bit so that adding a 32-bit chunk size cannot
  // wrap.
  const uint64_t nEnd = 8 + (uint64_t)Read32(p + 4);
  bool bFormat = false;
  uint16_t nChannels = 0, nBits = 0, nAlign = 0;
  uint32_t nRate = 0;
  uint64_t off = 12;
  while (off + 8 <= nEnd) {
    const uint8_t* chunk = p + off;
    uint64_t nSize = Read32(chunk + 4);
    uint64_t nBody = off + 8;
    if (memcmp(chunk, "fmt ", 4) == 0) {
      if (nSize < 16 || nBody + 16 > nEnd) return false;
      if (Read16(chunk + 8) != WAVE_FORMAT_PCM) return false;
      nChannels = Read16(chunk + 10);
      nRate = Read32(chunk + 12);
      nAlign = Read16(chunk + 20);
      nBits = Read16(chunk + 22);
      if ((nChannels != 1 && nChannels != 2) || (nBits != 8 && nBits != 16) || nRate == 0 ||
          nAlign != nChannels * nBits / 8)
        return false;
      bFormat = true;
    } else if (memcmp(chunk, "data", 4) == 0) {
      if (!bFormat) return false;
      if (nBody + nSize > nEnd) nSize = nEnd - nBody;
      lpClip->lpSource = lpImage;
      lpClip->lpData = chunk + 8;
      // Whole frames only: 10 bytes of 16-bit stereo (nAlign 4) give 2. The format check has ruled
      // out a zero nAlign.
      lpClip->nFrames = (uint32_t)(nSize / nAlign);
      lpClip->nRate = nRate;
      lpClip->nChannels = nChannels;
      lpClip->nBits = nBits;
      return true;
    }
    // A 5-byte chunk at 12 has its body at 20, so the next starts at 26.
    off = nBody + nSize + (nSize & 1);  // chunks are padded to even sizes
  }
  return false;
}
