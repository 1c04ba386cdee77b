#include "coloring/RandomNoRepeat.h"

#include <mmsystem.h>
#include <stdlib.h>
#include <string.h>

CRandom::CRandom() : nDraws(0) {
  Seed();
}

void CRandom::Seed() {
  srand(timeGetTime());
  nDraws = 0;
}

// One value in 0..32767 whatever the C library's RAND_MAX is.
static int NextValue() {
  return rand() & 0x7FFF;
}

int CRandom::Get(int lo, int hi) {
  nDraws++;
  if (nDraws > 1000) Seed();
  int r;
  if (hi >= 32767) {
    int nHigh = NextValue();
    int nLow = NextValue();
    r = (nHigh * 32768) | nLow;
  } else {
    r = NextValue();
  }
  return r % (hi - lo + 1) + lo;
}

int RandomNoRepeat(int lo, int hi) {
  int v = Rand.Get(lo, hi);
  if (!SoundUsed[v]) {
    SoundUsed[v] = 1;
    return v;
  }
  int first = v;
  for (;;) {
    v++;
    if (v > hi) v = lo;
    if (v == first) {
      // The cycle is complete: start a new one, but not with the number just drawn.
      memset(SoundUsed, 0, sizeof(SoundUsed));
      do {
        v = Rand.Get(lo, hi);
      } while (v == first);
    }
    if (!SoundUsed[v]) {
      SoundUsed[v] = 1;
      return v;
    }
  }
}
