// Background music: plays while the program is the active application, always from the song's
// beginning, and stops when another application becomes active.
#pragma once

#include <windows.h>

class SongEntry {
 public:
  SongEntry();
  virtual ~SongEntry();

  char szPath[MAX_PATH];  // working directory, a backslash, the file name; empty until built
  LPCSTR lpszName;
};

class CMusicControl {
 public:
  CMusicControl();
  ~CMusicControl();

  UINT uCurrentSong;
  SongEntry Entries[1];
  BOOL bAppActive;        // the last WM_ACTIVATEAPP state; 0 until the first one
};

extern CMusicControl MusicControl;
extern LPCSTR const SongFiles[1];

void StartMusic(LPCSTR const* lpSongFiles, HWND hWnd);
void OnActivateApp(WPARAM wParam);
void CloseMusic();

BOOL OpenMusicDevice();
void PlayIfActive();
void PauseMusic();
