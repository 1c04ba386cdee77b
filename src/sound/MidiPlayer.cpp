#include "sound/MidiPlayer.h"

#include <atomic>

#include "shell/Diagnostics.h"

// The user-interface thread and the timer thread take turns with the song: only the holder of
// the gate loads, starts, replaces or releases it. The timer callback never waits for the gate
// (the other side may be waiting in timeKillEvent for that very callback); it lets the tick go.
static std::atomic<BOOL> bSongGate(FALSE);

static void EnterSongGate() {
  while (bSongGate.exchange(TRUE, std::memory_order_acquire)) Sleep(1);
}

static BOOL TryEnterSongGate() {
  return !bSongGate.exchange(TRUE, std::memory_order_acquire);
}

static void LeaveSongGate() {
  bSongGate.store(FALSE, std::memory_order_release);
}

static void SendToDevice(HMIDIOUT hDevice, DWORD dwMessage) {
  if (hDevice) midiOutShortMsg(hDevice, dwMessage);
}

HMIDIOUT OpenMidiOut(UINT uDeviceNumber) {
  HMIDIOUT hDevice = NULL;
  if (midiOutOpen(&hDevice, uDeviceNumber, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return NULL;
  midiOutReset(hDevice);
  for (BYTE bChannel = 0; bChannel < 16; bChannel++) {
    SendMidiShortMsg(hDevice, 0xC0, bChannel, 0, 0);
    Sleep(10);
  }
  return hDevice;
}

void SendMidiShortMsg(HMIDIOUT hDevice, BYTE bStatus, BYTE bChannel, BYTE bData1, BYTE bData2) {
  midiOutShortMsg(hDevice, (DWORD)(bStatus | bChannel) | (DWORD)bData1 << 8 | (DWORD)bData2 << 16);
}

void StopMidiTimer(CMidiPlayer* lpPlayer) {
  if (!lpPlayer->bTimerRunning) return;
  timeKillEvent(lpPlayer->uTimerId);
  timeEndPeriod(lpPlayer->uTimerPeriod);
  if (lpPlayer->hDevice) midiOutReset(lpPlayer->hDevice);
  Sleep(10);
  lpPlayer->bTimerRunning = FALSE;
}

// Loads the file (the stored one when none is given) and starts it from its beginning;
// a file that cannot be loaded leaves the player as it was. The caller holds the gate.
static BOOL StartSong(CMidiPlayer* lpPlayer, LPCSTR lpszFileName) {
  MidiSong song = {};
  LPCSTR lpszError = LoadMidiFile(lpszFileName ? lpszFileName : lpPlayer->lpszFileName, &song);
  if (lpszError) {
    LogLine("LoadMidiFile reports: %s\n", lpszError);
    return FALSE;
  }
  if (lpszFileName) lpPlayer->lpszFileName = lpszFileName;
  StopMidiTimer(lpPlayer);
  FreeTracks(&lpPlayer->song);
  lpPlayer->song = song;

  TIMECAPS tc = {};
  timeGetDevCaps(&tc, sizeof(tc));
  lpPlayer->uTimerPeriod = tc.wPeriodMin;
  RewindSong(lpPlayer);
  lpPlayer->dwPassCallbacks = 0;
  timeBeginPeriod(lpPlayer->uTimerPeriod);
  lpPlayer->bTimerRunning = TRUE;
  lpPlayer->uTimerId = timeSetEvent(lpPlayer->uTimerPeriod, 0, MidiTimerProc, (DWORD_PTR)lpPlayer, TIME_PERIODIC);
  return TRUE;
}

BOOL PlayMidi(CMidiPlayer* lpPlayer, LPCSTR lpszFileName) {
  EnterSongGate();
  BOOL bStarted = StartSong(lpPlayer, lpszFileName);
  LeaveSongGate();
  return bStarted;
}

void StopMidi(CMidiPlayer* lpPlayer) {
  EnterSongGate();
  StopMidiTimer(lpPlayer);
  FreeTracks(&lpPlayer->song);
  LeaveSongGate();
}

void CloseMidi(CMidiPlayer* lpPlayer) {
  EnterSongGate();
  if (lpPlayer->hDevice) {
    StopMidiTimer(lpPlayer);
    midiOutClose(lpPlayer->hDevice);
    FreeTracks(&lpPlayer->song);
    lpPlayer->hDevice = NULL;
  }
  LeaveSongGate();
}

// A song that ends in the callback it started in, or that can never move past its first tick
// (a step of 0), would otherwise be reloaded or walked on every tick for good: it plays once
// and stops, as a failed repeat does.
void CALLBACK MidiTimerProc(UINT uTimerId, UINT /*uMsg*/, DWORD_PTR dwUser, DWORD_PTR /*dw1*/, DWORD_PTR /*dw2*/) {
  CMidiPlayer* lpPlayer = (CMidiPlayer*)dwUser;
  if (!TryEnterSongGate()) return;
  // A tick of a timer that has just been stopped or replaced finds nothing to play.
  if (lpPlayer->bTimerRunning && lpPlayer->uTimerId == uTimerId) {
    BOOL bEnded = AdvanceMidiTracks(lpPlayer, SendToDevice) == 0;
    BOOL bFirstPass = ++lpPlayer->dwPassCallbacks == 1;
    if (bEnded && bFirstPass) {
      timeKillEvent(uTimerId);
      LogLine("MidiTimerProc: the song ends at once and is not repeated.\n");
    } else if (bEnded) {
      timeKillEvent(uTimerId);
      StartSong(lpPlayer, NULL);
    } else if (bFirstPass && MidiStep(lpPlayer) == 0) {
      timeKillEvent(uTimerId);
      LogLine("MidiTimerProc: the song cannot advance and is stopped.\n");
    }
  }
  LeaveSongGate();
}
