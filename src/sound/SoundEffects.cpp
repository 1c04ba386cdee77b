#include "sound/SoundEffects.h"

#include <mmsystem.h>

#include "shell/Settings.h"

LPCVOID lpWave[NUM_SOUNDS + 1];

void LoadWaves(HINSTANCE hInstance) {
  for (int n = 1; n <= NUM_SOUNDS; n++) {
    HRSRC hRes = FindResourceA(hInstance, MAKEINTRESOURCEA(n), "WAVE");
    HGLOBAL hData = hRes ? LoadResource(hInstance, hRes) : NULL;
    lpWave[n] = hData ? LockResource(hData) : NULL;
  }
}

// A null image plays nothing, which only stops the effect that is sounding. With the effects
// switched off in the settings no effect is asked for at all.
void PlayWave(int nSound) {
  if (Settings.bEffects) PlaySoundA((LPCSTR)lpWave[nSound], NULL, SND_ASYNC | SND_MEMORY);
}

void LoopWave(int nSound) {
  if (Settings.bEffects) PlaySoundA((LPCSTR)lpWave[nSound], NULL, SND_ASYNC | SND_MEMORY | SND_LOOP);
}

void StopWave() {
  if (Settings.bEffects) PlaySoundA(NULL, NULL, 0);
}
