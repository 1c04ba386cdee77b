// Every object with static lifetime, in the one order in which they must be built:
// SoundUsed, FontsArial, FontsArialBold, the guard, MusicControl, MidiPlayer, Rand.
// They are destroyed in the reverse order after WinMain has returned.
#include "coloring/RandomNoRepeat.h"
#include "shell/Startup.h"
#include "sound/MidiPlayer.h"
#include "sound/MusicControl.h"
#include "ui/Fonts.h"

int SoundUsed[SOUND_FILL_LAST + 1];
FontSet FontsArial("arial");
FontSet FontsArialBold("arial bold");
OneInstance Guard;
CMusicControl MusicControl;
CMidiPlayer MidiPlayer;
CRandom Rand;
