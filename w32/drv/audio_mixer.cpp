#include "drv/audio_mixer.h"

#include <mutex>

namespace {
struct Voice {
  DrvClip clip;
  bool bLoop;
  bool bActive;
  uint64_t nPos;   // position in source frames, 32.32 fixed point
  uint64_t nStep;  // source frames per output frame, 32.32
  float fGain;
  float fFadeStep;  // gain taken off per output frame; 0 while not fading
};

struct Mixer {
  std::mutex lock;
  uint32_t nRate = 48000;
  Voice current = {};
  Voice fading = {};
};

// Never destroyed: the audio thread may still mix while the process exits.
Mixer& mixer() {
  static Mixer* p = new Mixer;
  return *p;
}

float SampleAt(const DrvClip& clip, uint32_t nFrame, int nChannel) {
  int ch = clip.nChannels == 2 ? nChannel : 0;
  size_t i = (size_t)nFrame * clip.nChannels + ch;
  if (clip.nBits == 8) return ((int)clip.lpData[i] - 128) / 128.0f;
  int16_t s = (int16_t)(clip.lpData[2 * i] | (clip.lpData[2 * i + 1] << 8));
  return s / 32768.0f;
}

// Adds one voice into the buffer, advancing it; the voice ends at its clip's end unless looping.
void MixVoice(Voice& v, float* lpOut, size_t nFrames) {
  const uint32_t n = v.clip.nFrames;
  for (size_t f = 0; f < nFrames && v.bActive; f++) {
    uint32_t i = (uint32_t)(v.nPos >> 32);
    float frac = (float)(v.nPos & 0xffffffffu) / 4294967296.0f;
    bool bHasNext = i + 1 < n || v.bLoop;
    uint32_t iNext = i + 1 < n ? i + 1 : 0;
    for (int ch = 0; ch < 2; ch++) {
      float a = SampleAt(v.clip, i, ch);
      float b = bHasNext ? SampleAt(v.clip, iNext, ch) : 0.0f;
      lpOut[2 * f + ch] += (a + (b - a) * frac) * v.fGain;
    }
    v.nPos += v.nStep;
    if ((v.nPos >> 32) >= n) {
      if (v.bLoop)
        v.nPos -= (uint64_t)n << 32;
      else
        v.bActive = false;
    }
    if (v.fFadeStep > 0.0f) {
      v.fGain -= v.fFadeStep;
      if (v.fGain <= 0.0f) v.bActive = false;
    }
  }
}
}  // namespace

void mixer_set_rate(uint32_t nRate) {
  std::lock_guard<std::mutex> hold(mixer().lock);
  mixer().nRate = nRate;
}

void mixer_play(const DrvClip* clip, bool bLoop) {
  Mixer& m = mixer();
  std::lock_guard<std::mutex> hold(m.lock);
  if (m.current.bActive) {
    m.fading = m.current;
    uint32_t nFadeFrames = m.nRate * MIXER_FADE_MS / 1000;
    m.fading.fFadeStep = 1.0f / (float)(nFadeFrames ? nFadeFrames : 1);
  }
  m.current = {};
  if (!clip || clip->nFrames == 0) return;
  m.current.clip = *clip;
  m.current.bLoop = bLoop;
  m.current.bActive = true;
  m.current.nStep = ((uint64_t)clip->nRate << 32) / m.nRate;
  m.current.fGain = 1.0f;
}

void mixer_mix(float* lpStereo, size_t nFrames) {
  Mixer& m = mixer();
  std::lock_guard<std::mutex> hold(m.lock);
  MixVoice(m.fading, lpStereo, nFrames);
  MixVoice(m.current, lpStereo, nFrames);
}
