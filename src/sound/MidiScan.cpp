/*
 * Walks the raw bytes of one track and reports the first thing that does not fit, with the track
 * number and byte offset. ScanTrack moves a single cursor through the bounded readers, which stop
 * at the end of the data, and takes delta-time and event in turn until End of Track. Nothing is
 * played or changed here except the track's tick total.
 */
#include "sound/MidiFile.h"

#include <stdio.h>

// Shared by every scan; the loader copies it into its own text at once.
static char szScanMessage[128];

int ReadTrackByte(LPBYTE* lplpCursor, LPBYTE lpEnd) {
  // Real bytes come back as 0 to 255, so MIDI_NONE, which is -1, cannot be mistaken for one.
  if (*lplpCursor >= lpEnd) return MIDI_NONE;
  return *(*lplpCursor)++;
}

// The limit is on the value, not on the number of bytes: the largest value is 2^30 - 1.
LONG ReadTrackVarLen(LPBYTE* lplpCursor, LPBYTE lpEnd) {
  LONG lValue = 0;
  for (;;) {
    int nByte = ReadTrackByte(lplpCursor, lpEnd);
    if (nByte == MIDI_NONE) return MIDI_NONE;
    // Tested before the multiplication so that it cannot overflow: 0x7FFFFF * 128 + 127 is exactly
    // 2^30 - 1.
    if (lValue > 0x7FFFFF) return MIDI_NONE;
    // Seven bits per byte, highest first: 0x81 0x48 gives 1 * 128 + 72 = 200.
    lValue = lValue * 128 + (nByte & 0x7F);
    if (nByte < 0x80) return lValue;
  }
}

BOOL SkipTrackBytes(LPBYTE* lplpCursor, LPBYTE lpEnd, DWORD dwCount) {
  // The count is compared with what is left, not added to the cursor first, as a huge count would
  // carry the pointer out of the buffer.
  DWORD dwLeft = (DWORD)(lpEnd - *lplpCursor);
  if (dwCount > dwLeft) {
    *lplpCursor = lpEnd;
    return FALSE;
  }
  *lplpCursor += dwCount;
  return TRUE;
}

static LPCSTR ScanFailure(const MidiTrack* lpTrack, int nTrack, LPBYTE lpCursor, LPCSTR lpszFormat) {
  // The offset is that of the cursor, which has already passed a refused byte: a bad value at
  // offset 4 is reported as 5. The format must take exactly two integers.
  snprintf(szScanMessage, sizeof(szScanMessage), lpszFormat, nTrack, (int)(lpCursor - lpTrack->lpData));
  return szScanMessage;
}

static BOOL IsOneDataByteStatus(int nStatus) {
  // Program change and channel pressure carry one data byte; other channel messages carry two.
  return (nStatus & 0xF0) == 0xC0 || (nStatus & 0xF0) == 0xD0;
}

LPCSTR ScanTrack(MidiTrack* lpTrack, int nTrack) {
  LPBYTE lpCursor = lpTrack->lpData;
  LPBYTE lpEnd = lpTrack->lpData + lpTrack->dwLength;
  int nRunningStatus = MIDI_NONE;
  // Wider than the stored total, so the sum can be compared with the LONG limit before it is
  // narrowed.
  LONGLONG llTicks = 0;
  lpTrack->lTickTotal = 0;

  for (;;) {
    LONG lDelta = ReadTrackVarLen(&lpCursor, lpEnd);
    if (lDelta == MIDI_NONE)
      return ScanFailure(lpTrack, nTrack, lpCursor, "Track %i Offset %i: Delta-time problem.");
    llTicks += lDelta;
    if (llTicks > 0x7FFFFFFF)
      return ScanFailure(lpTrack, nTrack, lpCursor, "Track %i Offset %i: Total ticks can't fit in integer.");
    lpTrack->lTickTotal = (LONG)llTicks;

    int nByte = ReadTrackByte(&lpCursor, lpEnd);
    if (nByte == MIDI_NONE)
      return ScanFailure(lpTrack, nTrack, lpCursor, "Track %i Offset %i: First byte problem.");

    if (nByte == 0xFF) {
      int nType = ReadTrackByte(&lpCursor, lpEnd);
      if (nType == MIDI_NONE)
        return ScanFailure(lpTrack, nTrack, lpCursor, "Track %i Offset %i: Second byte problem on meta-event.");
      // The one way to succeed. The event's length and whatever follows it in the chunk are not
      // looked at.
      if (nType == 0x2F) return NULL;
      // Every meta length is a variable-length quantity; types 0 to 6 and 0x7F keep texts of
      // their own.
      BOOL bOtherKind = nType > 6 && nType != 0x7F;
      LONG lLength = ReadTrackVarLen(&lpCursor, lpEnd);
      if (lLength == MIDI_NONE)
        return ScanFailure(lpTrack, nTrack, lpCursor, bOtherKind ? "Track %i Offset %i: Length problem on meta-event."
                                                                   : "Track %i Offset %i: Variable-length problem on meta-event.");
      if (!SkipTrackBytes(&lpCursor, lpEnd, (DWORD)lLength))
        return ScanFailure(lpTrack, nTrack, lpCursor, bOtherKind ? "Track %i Offset %i: Data problem on meta-event."
                                                                   : "Track %i Offset %i: Variable-length data on meta-event.");
    } else if (nByte == 0xF0 || nByte == 0xF7) {
      LONG lLength = ReadTrackVarLen(&lpCursor, lpEnd);
      if (lLength == MIDI_NONE)
        return ScanFailure(lpTrack, nTrack, lpCursor, "Track %i Offset %i: Variable-length problem on SysEx message.");
      if (!SkipTrackBytes(&lpCursor, lpEnd, (DWORD)lLength))
        return ScanFailure(lpTrack, nTrack, lpCursor, "Track %i Offset %i Variable-Length data on SysEx message.");
    } else if (nByte > 0xF0) {
      // What is left here is 0xF1 to 0xF6 and 0xF8 to 0xFE, system messages that have no place in
      // a file's track.
      return ScanFailure(lpTrack, nTrack, lpCursor, "Track %i Offset %i: Incorrect first byte.");
    } else {
      // With 90 3C 40 the status and 3C are read here and 40 below. If 3E 40 follows the next
      // delta-time, 3E skips this branch and 40 is again data 2.
      if (nByte >= 0x80) {
        // Only channel messages set this; meta-events and SysEx leave the running status as it
        // was, as the player does.
        nRunningStatus = nByte;
        int nData1 = ReadTrackByte(&lpCursor, lpEnd);
        if (nData1 == MIDI_NONE || nData1 >= 0x80)
          return ScanFailure(lpTrack, nTrack, lpCursor, "Track %i Offset %i: Message first data byte problem.");
      }
      // A data byte in place of a status is data 1 under the running status; with no status
      // met yet the message takes two data bytes.
      if (nRunningStatus == MIDI_NONE || !IsOneDataByteStatus(nRunningStatus)) {
        int nData2 = ReadTrackByte(&lpCursor, lpEnd);
        if (nData2 == MIDI_NONE || nData2 >= 0x80)
          return ScanFailure(lpTrack, nTrack, lpCursor, "Track %i Offset %i: Message second data byte problem.");
      }
    }
  }
}
