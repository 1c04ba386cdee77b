/*
 * Reads a MIDI file into a MidiSong, checking it on the way. LoadMidiFile opens the file, LoadSong
 * takes the header and LoadTracks copies and scans the track chunks in file order, each read going
 * on where the last one stopped. An error travels back up as a text, with NULL for success. When a
 * track fails, the whole table is freed first, so the caller has tracks to release only after a
 * success.
 */
#include "sound/MidiFile.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "shell/Process.h"

static char szFileMessage[192];

static DWORD BigEndian32(const BYTE* lpBytes) {
  // Bytes 00 00 01 2C give 300. The casts come before the shifts because a byte of 0x80 or more,
  // shifted by 24 as an int, would reach the sign bit.
  return (DWORD)lpBytes[0] << 24 | (DWORD)lpBytes[1] << 16 | (DWORD)lpBytes[2] << 8 | lpBytes[3];
}

static SHORT BigEndian16(const BYTE* lpBytes) {
  // The result is signed on purpose of its callers' tests: 0x8001 comes out as -32767, and
  // LoadSong refuses a negative division or track count.
  return (SHORT)(WORD)(lpBytes[0] << 8 | lpBytes[1]);
}

static BOOL ReadBlock(HANDLE hFile, LPVOID lpBuffer, DWORD dwCount) {
  DWORD dwRead = 0;
  // ReadFile also succeeds when the file ends early, so the byte count has to match as well.
  return ReadFile(hFile, lpBuffer, dwCount, &dwRead, NULL) && dwRead == dwCount;
}

void FreeTracks(MidiSong* lpSong) {
  // Nothing to do for a song without a table; since the pointer is cleared at the end, a second
  // call stops here.
  if (!lpSong->lpTracks) return;
  for (int i = 0; i < lpSong->nTracks; i++) {
    if (lpSong->lpTracks[i].lpData) {
      free(lpSong->lpTracks[i].lpData);
      lpSong->lpTracks[i].lpData = NULL;
    }
  }
  delete[] lpSong->lpTracks;
  lpSong->lpTracks = NULL;
}

static LPCSTR LoadTracks(HANDLE hFile, MidiSong* lpSong) {
  for (int i = 0; i < lpSong->nTracks; i++) {
    MidiTrack* lpTrack = &lpSong->lpTracks[i];
    BYTE abChunk[8];
    if (!ReadBlock(hFile, abChunk, sizeof(abChunk)) || memcmp(abChunk, "MTrk", 4) != 0)
      return "Error encountered when reading track chunk.";
    lpTrack->dwLength = BigEndian32(abChunk + 4);
    // A length beyond the end of the file cannot be read in full: refused before it is allocated.
    DWORD dwPosition = SetFilePointer(hFile, 0, NULL, FILE_CURRENT);
    // In a file of 100 bytes with the position at 22, a track may claim at most 78.
    if (lpTrack->dwLength > GetFileSize(hFile, NULL) - dwPosition) return "Error encountered when reading track chunk.";
    // calloc(0) may give NULL: a zero-length track is still read, and then refused by its scan.
    lpTrack->lpData = (LPBYTE)calloc(lpTrack->dwLength ? lpTrack->dwLength : 1, 1);
    if (!lpTrack->lpData) return "Error encountered when allocating memory for this file.";
    if (!ReadBlock(hFile, lpTrack->lpData, lpTrack->dwLength)) return "Error encountered when reading track chunk.";
    LPCSTR lpszScan = ScanTrack(lpTrack, i);
    if (lpszScan) {
      snprintf(szFileMessage, sizeof(szFileMessage), "Error encountered in file: %s", lpszScan);
      return szFileMessage;
    }
  }
  return NULL;
}

static LPCSTR LoadSong(HANDLE hFile, MidiSong* lpSong) {
  BYTE abHeader[14];
  if (!ReadBlock(hFile, abHeader, sizeof(abHeader))) return "Error encountered when reading the MIDI file header.";
  // In a RIFF wrapper the MIDI header starts at byte 20: 14 bytes are read already, 6 more are
  // skipped, and the header is read again.
  if (memcmp(abHeader, "RIFF", 4) == 0) {
    // 20 bytes in all: "RIFF", its size, the form type and the data chunk's 8-byte header.
    SetFilePointer(hFile, 6, NULL, FILE_CURRENT);
    if (!ReadBlock(hFile, abHeader, sizeof(abHeader))) return "Error encountered when reading the MIDI file header.";
  }
  if (memcmp(abHeader, "MThd", 4) != 0 || BigEndian32(abHeader + 4) != 6)
    return "Error encountered when reading the MIDI header chunk.";

  lpSong->nFormat = BigEndian16(abHeader + 8);
  lpSong->nTracks = BigEndian16(abHeader + 10);
  lpSong->nDivision = BigEndian16(abHeader + 12);
  if (lpSong->nDivision < 0) return "The SMPTE time codes used in this file are not supported by this program.";
  // Half a second per quarter note, 120 beats a minute: the standard tempo until a Set Tempo event
  // changes it.
  lpSong->dwTempo = 500000;
  if (lpSong->nFormat < 0 || lpSong->nFormat > 2 || (lpSong->nFormat == 0 && lpSong->nTracks != 1))
    return "Error due to inconsistent information in MIDI header chunk.";
  if (lpSong->nFormat == 2) return "The format of this MIDI file is not supported by this program.";

  if (lpSong->nTracks < 0) return "Error encountered when allocating memory for this file.";
  // The trailing parentheses zero the entries, so after a failure halfway FreeTracks finds NULL
  // data in the tracks not reached.
  lpSong->lpTracks = new (std::nothrow) MidiTrack[lpSong->nTracks]();
  if (!lpSong->lpTracks) return "Error encountered when allocating memory for this file.";

  LPCSTR lpszError = LoadTracks(hFile, lpSong);
  if (lpszError) FreeTracks(lpSong);
  return lpszError;
}

LPCSTR LoadMidiFile(LPCSTR lpszFileName, MidiSong* lpSong) {
  HANDLE hFile = OnlyDiskFile(CreateFileA(lpszFileName, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, NULL));
  if (hFile == INVALID_HANDLE_VALUE) return "File cannot be loaded for reading.";
  LPCSTR lpszError = LoadSong(hFile, lpSong);
  CloseHandle(hFile);
  return lpszError;
}
