#include "sound/MidiPlayer.h"

// The play-time readers trust the load-time scan, but the scan and the player read a Set Tempo
// whose length is not 3 differently (the player always reads three bytes).
// A read at the end of the data therefore ends the track there instead of running past it.
DWORD NextTrackByte(MidiTrack* lpTrack) {
  if (lpTrack->lpCursor >= lpTrack->lpData + lpTrack->dwLength) {
    lpTrack->bEnded = TRUE;
    return 0;
  }
  return *lpTrack->lpCursor++;
}

DWORD NextTrackVarLen(MidiTrack* lpTrack) {
  DWORD dwValue = 0;
  DWORD dwByte;
  do {
    dwByte = NextTrackByte(lpTrack);
    dwValue = dwValue * 128 + (dwByte & 0x7F);
  } while ((dwByte & 0x80) && !lpTrack->bEnded);
  return dwValue;
}

static void SkipPlayBytes(MidiTrack* lpTrack, DWORD dwCount) {
  if (!SkipTrackBytes(&lpTrack->lpCursor, lpTrack->lpData + lpTrack->dwLength, dwCount)) lpTrack->bEnded = TRUE;
}

void RewindSong(CMidiPlayer* lpPlayer) {
  lpPlayer->song.dwTempo = 500000;
  for (int i = 0; i < lpPlayer->song.nTracks; i++) {
    MidiTrack* lpTrack = &lpPlayer->song.lpTracks[i];
    lpTrack->lpCursor = lpTrack->lpData;
    lpTrack->bStarted = FALSE;
    lpTrack->bEnded = FALSE;
    lpTrack->dWait = 0;
  }
}

// MIDI ticks per timer period at the tempo in force.
double MidiStep(const CMidiPlayer* lpPlayer) {
  return 1000.0 * lpPlayer->uTimerPeriod * lpPlayer->song.nDivision / lpPlayer->song.dwTempo;
}

BOOL DispatchMidiEvent(CMidiPlayer* lpPlayer, int nTrack, MIDISINK lpfnSink) {
  MidiTrack* lpTrack = &lpPlayer->song.lpTracks[nTrack];
  DWORD dwByte = NextTrackByte(lpTrack);
  if (lpTrack->bEnded) return TRUE;

  if (dwByte == 0xFF) {
    DWORD dwType = NextTrackByte(lpTrack);
    DWORD dwLength = NextTrackVarLen(lpTrack);
    if (dwType == 0x2F) {
      lpTrack->bEnded = TRUE;
    } else if (dwType == 0x51) {
      DWORD dwTempo = NextTrackByte(lpTrack) << 16;
      dwTempo |= NextTrackByte(lpTrack) << 8;
      dwTempo |= NextTrackByte(lpTrack);
      // A tempo of 0 would make the step endless: the tempo in force stays.
      if (!lpTrack->bEnded && dwTempo != 0) lpPlayer->song.dwTempo = dwTempo;
    } else {
      SkipPlayBytes(lpTrack, dwLength);
    }
  } else if (dwByte >= 0xF0) {
    SkipPlayBytes(lpTrack, NextTrackVarLen(lpTrack));
  } else {
    DWORD dwData1 = dwByte;
    if (dwByte >= 0x80) {
      lpTrack->bRunningStatus = (BYTE)dwByte;
      dwData1 = NextTrackByte(lpTrack);
    }
    DWORD dwKind = lpTrack->bRunningStatus & 0xF0;
    DWORD dwData2 = (dwKind == 0xC0 || dwKind == 0xD0) ? 0 : NextTrackByte(lpTrack);
    if (!lpTrack->bEnded) lpfnSink(lpPlayer->hDevice, lpTrack->bRunningStatus + dwData1 * 256 + dwData2 * 65536);
  }
  return lpTrack->bEnded;
}

// One timer period: every track that has not ended moves on by the step and sends what has
// come due. Returns the number of tracks still playing.
int AdvanceMidiTracks(CMidiPlayer* lpPlayer, MIDISINK lpfnSink) {
  int nActive = 0;
  for (int i = 0; i < lpPlayer->song.nTracks; i++) {
    MidiTrack* lpTrack = &lpPlayer->song.lpTracks[i];
    if (lpTrack->bEnded) continue;
    nActive++;
    if (!lpTrack->bStarted) {
      lpTrack->dWait = NextTrackVarLen(lpTrack);
      lpTrack->bStarted = TRUE;
    } else {
      lpTrack->dWait -= MidiStep(lpPlayer);
    }
    while (!lpTrack->bEnded && lpTrack->dWait <= 0) {
      if (!DispatchMidiEvent(lpPlayer, i, lpfnSink))
        lpTrack->dWait += NextTrackVarLen(lpTrack);
    }
    if (lpTrack->bEnded) nActive--;
  }
  return nActive;
}
