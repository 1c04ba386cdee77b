#include "sound/MusicControl.h"

#include <stdio.h>

#include "shell/Diagnostics.h"
#include "sound/MidiPlayer.h"

LPCSTR const SongFiles[1] = {"kroma7.mid"};

SongEntry::SongEntry() : lpszName(NULL) {
  szPath[0] = '\0';
}

SongEntry::~SongEntry() {}

CMusicControl::CMusicControl() : uCurrentSong(0), bAppActive(FALSE) {}

// An activation after CloseMusic plays the song again without a device; its timer must not
// outlive the objects it uses.
CMusicControl::~CMusicControl() {
  StopMidi(&MidiPlayer);
}

// A working directory too long for the path leaves it empty: the song then cannot be opened.
static void BuildSongPath(SongEntry* lpEntry, LPCSTR lpszName) {
  char szDirectory[MAX_PATH];
  lpEntry->lpszName = lpszName;
  lpEntry->szPath[0] = '\0';
  DWORD dwLength = GetCurrentDirectoryA(sizeof(szDirectory), szDirectory);
  if (dwLength == 0 || dwLength >= sizeof(szDirectory)) return;
  int nLength = snprintf(lpEntry->szPath, sizeof(lpEntry->szPath), "%s\\%s", szDirectory, lpszName);
  if (nLength < 0 || nLength >= (int)sizeof(lpEntry->szPath)) lpEntry->szPath[0] = '\0';
}

void StartMusic(LPCSTR const* lpSongFiles, HWND hWnd) {
  BuildSongPath(&MusicControl.Entries[0], lpSongFiles[0]);
  OpenMusicDevice();
  PlayIfActive();
}

BOOL OpenMusicDevice() {
  MidiPlayer.hDevice = OpenMidiOut(MidiPlayer.uDeviceNumber);
  if (!MidiPlayer.hDevice) {
    LogLine("The default MIDI output device cannot be opened at this time.");
    return FALSE;
  }
  return TRUE;
}

void PlayIfActive() {
  if (MusicControl.bAppActive) PlayMidi(&MidiPlayer, MusicControl.Entries[MusicControl.uCurrentSong].szPath);
}

void PauseMusic() {
  StopMidi(&MidiPlayer);
}

void OnActivateApp(WPARAM wParam) {
  LogLine("WM_ACTIVATEAPP %i", MusicControl.bAppActive);
  MusicControl.bAppActive = (BOOL)wParam;
  if (!MusicControl.bAppActive)
    PauseMusic();
  else
    PlayIfActive();
}

void CloseMusic() {
  CloseMidi(&MidiPlayer);
}
