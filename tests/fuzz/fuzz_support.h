// What the fuzz targets share: a private working folder and a driver without a display, whose
// MIDI output only counts the messages it is sent.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// Selects the driver and makes a fresh temporary folder (removed at exit). The current directory
// stays: libFuzzer reads the corpus folders named on the command line after this.
void FuzzSetUp();
// The file name in the temporary folder.
std::string FuzzPath(const char* lpszName);
// Writes the input to path; aborts when it cannot.
void FuzzWriteFile(const std::string& path, const uint8_t* lpData, size_t nSize);
// Channel messages sent to the MIDI output since the last reset.
size_t FuzzMidiCount();
void FuzzMidiReset();
