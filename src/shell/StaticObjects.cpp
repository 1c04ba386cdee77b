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
// Windows finds "arial bold" by Arial's full name; where another face stands in for Arial (Wine
// with Liberation Sans) that name is unknown and only the weight keeps it bold.
FontSet FontsArialBold("arial bold", FW_BOLD);
OneInstance Guard;
CMusicControl MusicControl;
CMidiPlayer MidiPlayer;
CRandom Rand;
