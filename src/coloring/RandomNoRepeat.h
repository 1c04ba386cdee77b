// The draw of the fill's start sound: every number of a range once per cycle.
#pragma once

#include <windows.h>

#include "sound/SoundEffects.h"

// The C library's generator, seeded from the multimedia clock and reseeded every 1,001st draw.
class CRandom {
 public:
  CRandom();
  void Seed();
  int Get(int lo, int hi);

 private:
  int nDraws;  // draws since the last seeding
};

// SoundUsed[n] is 1 once fill sound n has been drawn in the current cycle; index 0 is unused.
extern int SoundUsed[SOUND_FILL_LAST + 1];
extern CRandom Rand;

int RandomNoRepeat(int lo, int hi);
