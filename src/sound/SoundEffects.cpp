#include "sound/SoundEffects.h"

#include <mmsystem.h>

LPCVOID lpWave[NUM_SOUNDS + 1];

void LoadWaves(HINSTANCE hInstance) {
  for (int n = 1; n <= NUM_SOUNDS; n++) {
    HRSRC hRes = FindResourceA(hInstance, MAKEINTRESOURCEA(n), "WAVE");
    HGLOBAL hData = hRes ? LoadResource(hInstance, hRes) : NULL;
    lpWave[n] = hData ? LockResource(hData) : NULL;
  }
}

// A null image plays nothing, which only stops the effect that is sounding.
void PlayWave(int nSound) {
  PlaySoundA((LPCSTR)lpWave[nSound], NULL, SND_ASYNC | SND_MEMORY);
}

void LoopWave(int nSound) {
  PlaySoundA((LPCSTR)lpWave[nSound], NULL, SND_ASYNC | SND_MEMORY | SND_LOOP);
}

void StopWave() {
  PlaySoundA(NULL, NULL, 0);
}
