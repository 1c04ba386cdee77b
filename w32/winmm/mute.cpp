#include "winmm/mute.h"

#include <stdlib.h>
#include <string.h>

namespace {
bool IsSet(const char* name) {
  const char* value = getenv(name);
  return value && strcmp(value, "1") == 0;
}
}  // namespace

// Read once: the settings hold for the whole run.
bool EffectsMuted() {
  static const bool bMuted = IsSet("TINTAMO_NOSOUND");
  return bMuted;
}

bool MusicMuted() {
  static const bool bMuted = IsSet("TINTAMO_NOMUSIC");
  return bMuted;
}
