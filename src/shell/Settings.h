// The parents' settings: tintamo.ini in the working folder, read once at start-up. A missing
// file, a missing key or a value that cannot be read leaves that setting at its default.
#pragma once

#include <windows.h>

// The file as the profile calls name it: a path, so that Windows does not look in its own folder.
#define SETTINGS_FILE ".\\tintamo.ini"

// [Access] Mode: off, keys or scan.
enum AccessMode { ACCESS_OFF, ACCESS_KEYS, ACCESS_SCAN };

const UINT SCAN_MS_DEFAULT = 1500;
const UINT SCAN_MS_MIN = 500;
const UINT SCAN_MS_MAX = 5000;

struct ParentSettings {
  BOOL bEffects;        // [Sound] Effects=1: the sound effects play
  BOOL bMusic;          // [Sound] Music=1: the music plays
  BOOL bLetters;        // [Keys] Letters=1: C, I, P and Q work on the keyboard
  AccessMode nAccess;   // [Access] Mode=off
  UINT uScanMs;         // [Access] ScanSeconds=1.5, in milliseconds, kept within 0.5..5 seconds
  char szLanguage[32];  // [Language] Name=, empty: the system's choice
};

// The defaults until LoadSettings has run.
extern ParentSettings Settings;

// Reads SETTINGS_FILE into Settings; WinMain calls it first.
void LoadSettings();
