// Short sound effects: 38 WAVE clips played from memory on one effect channel.
#pragma once

#include <windows.h>

// Sound numbers, which are also the clips' resource ids of type "WAVE".
const int SOUND_FILL_FIRST = 1;   // 1..34: the start sound of a fill, drawn without repetition
const int SOUND_FILL_LAST = 34;
const int SOUND_FILL_LOOP = 35;   // looped while a long fill runs
const int SOUND_CLEAR_LOOP = 36;  // looped while a long clear runs
const int SOUND_CLEAR = 37;       // start of a clear
const int SOUND_CLICK = 38;       // a palette page or a colour chosen
const int NUM_SOUNDS = 38;

// The clips' RIFF images in the module; entry 0 and clips that failed to load stay null.
extern LPCVOID lpWave[NUM_SOUNDS + 1];

void LoadWaves(HINSTANCE hInstance);
void PlayWave(int nSound);
void LoopWave(int nSound);
void StopWave();
