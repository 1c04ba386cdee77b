// Standard MIDI files: a song is its header values and the raw bytes of each track,
// checked completely once when the file is loaded.
#pragma once

#include <windows.h>

struct MidiTrack {
  DWORD dwLength;         // data bytes of the track chunk
  LPBYTE lpData;          // the chunk's bytes as in the file, after its 8-byte header
  LPBYTE lpCursor;        // play position
  BYTE bRunningStatus;    // last status byte met during play
  BOOL bStarted;
  BOOL bEnded;
  // Ticks until the next event; may go negative by a fraction, which is carried. Double, not
  // single precision: subtracting the step from a float wait rounds the same way every time,
  // and over a rest of a few minutes that brings the track back hundreds of ms late.
  double dWait;
  LONG lTickTotal;        // sum of the delta-times up to End of Track
};

struct MidiSong {
  SHORT nFormat;          // 0 or 1 once loaded
  SHORT nTracks;
  SHORT nDivision;        // ticks per quarter note
  DWORD dwTempo;          // microseconds per quarter note
  MidiTrack* lpTracks;    // nTracks entries
};

const int MIDI_NONE = -1;  // what the bounded readers return at the end of the data

// Loads a file into a song without a track table. Returns NULL, or a text that says what was
// wrong; the text stays valid until the next load.
LPCSTR LoadMidiFile(LPCSTR lpszFileName, MidiSong* lpSong);
void FreeTracks(MidiSong* lpSong);

// Checks one track from its first byte to End of Track and sets its tick total.
LPCSTR ScanTrack(MidiTrack* lpTrack, int nTrack);
int ReadTrackByte(LPBYTE* lplpCursor, LPBYTE lpEnd);
LONG ReadTrackVarLen(LPBYTE* lplpCursor, LPBYTE lpEnd);
// Moves the cursor on by the count, or to the end (returning FALSE) when fewer bytes are left.
BOOL SkipTrackBytes(LPBYTE* lplpCursor, LPBYTE lpEnd, DWORD dwCount);
