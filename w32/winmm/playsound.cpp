// PlaySoundA: RIFF WAVE images from memory on the one effect channel.
#include <windows.h>
#include <mmsystem.h>

#include "drv/audio.h"
#include "drv/drv.h"
#include "winmm/mute.h"
#include "winmm/wave_format.h"

namespace {
const DWORD SUPPORTED_FLAGS = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP;
}

BOOL WINAPI PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
  const DrvAudio* audio = drv().audio;
  if (!pszSound) {
    if (audio) audio->play_effect(nullptr, false);
    return TRUE;
  }
  // Only asynchronous play is offered: waiting for a sound to end is not.
  if ((fdwSound & ~SUPPORTED_FLAGS) || !(fdwSound & SND_ASYNC)) return FALSE;
  // An asynchronous request is accepted at once, as Windows does; a sound that cannot be
  // played (not an image in memory, not PCM WAVE, no device) only stops the current one.
  if (!audio || EffectsMuted()) return TRUE;
  DrvClip clip;
  if ((fdwSound & SND_MEMORY) && ParseWaveImage(pszSound, &clip))
    audio->play_effect(&clip, (fdwSound & SND_LOOP) != 0);
  else
    audio->play_effect(nullptr, false);
  return TRUE;
}
