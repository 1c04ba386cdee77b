// The sequencer: plays a loaded song on a MIDI output device, paced by a periodic timer at the
// system's finest period, and starts it again from its file when the last track has ended.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include "sound/MidiFile.h"

struct CMidiPlayer {
  HMIDIOUT hDevice;       // NULL when no device is open
  MidiSong song;
  UINT uTimerPeriod;      // milliseconds, read at every start
  BOOL bTimerRunning;
  UINT uTimerId;
  UINT uDeviceNumber;
  LPCSTR lpszFileName;    // not owned: the path lives in the music's song entry
  DWORD dwPassCallbacks;  // timer callbacks since the song last started
};

extern CMidiPlayer MidiPlayer;

// Where decoded channel messages go: midiOutShortMsg when playing, a recorder in tests.
typedef void (*MIDISINK)(HMIDIOUT hDevice, DWORD dwMessage);

HMIDIOUT OpenMidiOut(UINT uDeviceNumber);
void SendMidiShortMsg(HMIDIOUT hDevice, BYTE bStatus, BYTE bChannel, BYTE bData1, BYTE bData2);
BOOL PlayMidi(CMidiPlayer* lpPlayer, LPCSTR lpszFileName);
void StopMidi(CMidiPlayer* lpPlayer);
void CloseMidi(CMidiPlayer* lpPlayer);
void StopMidiTimer(CMidiPlayer* lpPlayer);
void CALLBACK MidiTimerProc(UINT uTimerId, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

// Play-time decoding; needs no platform.
void RewindSong(CMidiPlayer* lpPlayer);
double MidiStep(const CMidiPlayer* lpPlayer);
int AdvanceMidiTracks(CMidiPlayer* lpPlayer, MIDISINK lpfnSink);
BOOL DispatchMidiEvent(CMidiPlayer* lpPlayer, int nTrack, MIDISINK lpfnSink);
DWORD NextTrackByte(MidiTrack* lpTrack);
DWORD NextTrackVarLen(MidiTrack* lpTrack);
