// Any bytes as the music file. A song the reader takes is played through the timer callback
// until its last track ends and it starts again, or for a bounded number of ticks. Every channel
// message sent consumes at least one byte of track data, so one pass sends no more messages than
// the tracks hold bytes.
#include <stdlib.h>

#include <string>

#include <windows.h>

#include "fuzz_support.h"
#include "sound/MidiPlayer.h"

static const int MAX_TICKS = 10000;
static CMidiPlayer Player;
static std::string SongPath;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp();
  Player.hDevice = OpenMidiOut(0);
  if (!Player.hDevice) abort();
  SongPath = FuzzPath("song.mid");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize) {
  FuzzWriteFile(SongPath, lpData, nSize);
  if (!PlayMidi(&Player, SongPath.c_str())) {
    if (Player.bTimerRunning || Player.song.lpTracks) abort();
    return 0;
  }

  size_t nTrackBytes = 0;
  for (int i = 0; i < Player.song.nTracks; i++) nTrackBytes += Player.song.lpTracks[i].dwLength;
  FuzzMidiReset();
  const UINT uTimerId = Player.uTimerId;
  for (int nTick = 0; nTick < MAX_TICKS && Player.bTimerRunning && Player.uTimerId == uTimerId; nTick++)
    MidiTimerProc(uTimerId, 0, (DWORD_PTR)&Player, 0, 0);
  if (FuzzMidiCount() > nTrackBytes) abort();

  StopMidi(&Player);
  if (Player.bTimerRunning || Player.song.lpTracks) abort();
  return 0;
}
