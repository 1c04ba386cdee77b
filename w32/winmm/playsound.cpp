// PlaySoundA: RIFF WAVE images from memory on the one effect channel.
#include <windows.h>
#include <mmsystem.h>

#include "drv/audio.h"
#include "drv/drv.h"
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
  // Only asynchronous playing of an image in memory: names, files and waiting are not offered.
  if ((fdwSound & ~SUPPORTED_FLAGS) || !(fdwSound & SND_MEMORY) || !(fdwSound & SND_ASYNC))
    return FALSE;
  DrvClip clip;
  if (!ParseWaveImage(pszSound, &clip)) {
    if (audio) audio->play_effect(nullptr, false);
    return FALSE;
  }
  if (!audio) return FALSE;
  return audio->play_effect(&clip, (fdwSound & SND_LOOP) != 0) ? TRUE : FALSE;
}
