// Quiet rooms: TINTAMO_NOSOUND=1 silences the sound effects, TINTAMO_NOMUSIC=1 the music.
// Every call still answers as it would with sound; only nothing reaches the speakers.
#pragma once

bool EffectsMuted();
bool MusicMuted();
