#include "sound/MusicControl.h"

#include <stdio.h>

#include "shell/Diagnostics.h"
#include "shell/Settings.h"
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

// The song lies beside the pages, in the working directory. A directory too long for the full
// path leaves the bare name, relative like the pages' own names.
static void BuildSongPath(SongEntry* lpEntry, LPCSTR lpszName) {
  char szDirectory[MAX_PATH];
  lpEntry->lpszName = lpszName;
  DWORD dwLength = GetCurrentDirectoryA(sizeof(szDirectory), szDirectory);
  int nLength = -1;
  if (dwLength > 0 && dwLength < sizeof(szDirectory))
    nLength = snprintf(lpEntry->szPath, sizeof(lpEntry->szPath), "%s\\%s", szDirectory, lpszName);
  if (nLength < 0 || nLength >= (int)sizeof(lpEntry->szPath)) {
    LogLine("The working directory is too long for the song's path; the song is opened by its name.");
    snprintf(lpEntry->szPath, sizeof(lpEntry->szPath), "%s", lpszName);
  }
}

// With the music switched off in the settings the device is never opened and no song is loaded.
void StartMusic(LPCSTR const* lpSongFiles, HWND /*hWnd*/) {
  if (!Settings.bMusic) return;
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
  if (Settings.bMusic && MusicControl.bAppActive) PlayMidi(&MidiPlayer, MusicControl.Entries[MusicControl.uCurrentSong].szPath);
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
