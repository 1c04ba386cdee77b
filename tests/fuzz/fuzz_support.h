// What the fuzz targets share: a private working folder and a driver without a display, whose
// MIDI output only counts the messages it is sent.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// Selects the driver and makes a fresh temporary folder (removed at exit). The current directory
// stays: libFuzzer reads the corpus folders named on the command line after this.
void FuzzSetUp();
// The file name in the temporary folder.
std::string FuzzPath(const char* lpszName);
// Writes the input to path; aborts when it cannot.
void FuzzWriteFile(const std::string& path, const uint8_t* lpData, size_t nSize);
// A compact input as the file it stands for, into file: one shorter than the size its header
// states (bytes 2..5, as in a bitmap or page file; at most nMost) is made up to that size from
// its bytes after the first nHeaders, again and again, so that the fuzzer works on headers and a
// few pixels rather than on a whole picture.
void FuzzExpand(const uint8_t* lpData, size_t nSize, size_t nHeaders, size_t nMost, std::vector<uint8_t>& file);
// Channel messages sent to the MIDI output since the last reset.
size_t FuzzMidiCount();
void FuzzMidiReset();
