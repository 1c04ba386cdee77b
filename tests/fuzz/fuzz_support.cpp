#include "fuzz_support.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "drv/audio.h"
#include "drv/drv.h"

namespace {

std::string g_folder;
size_t g_nMidi = 0;
DrvAudio g_audio;

// No video table: message boxes answer at once without being shown or recorded.
Driver g_driver;

void CountShortMsg(uint32_t) { g_nMidi++; }

void RemoveFolder() {
  std::error_code error;
  std::filesystem::remove_all(g_folder, error);
}

}  // namespace

void FuzzSetUp() {
  g_audio = *drv_null.audio;
  g_audio.synth_short_msg = CountShortMsg;
  g_driver = {"fuzz", drv_null.clock, NULL, &g_audio, NULL, NULL, NULL};
  drv_select(g_driver);

  // In memory where there is a tmpfs: every saved page is flushed to its disk.
  char name[] = "/dev/shm/tintamo-fuzz-XXXXXX";
  char fallback[] = "/tmp/tintamo-fuzz-XXXXXX";
  const char* folder = mkdtemp(name);
  if (!folder) folder = mkdtemp(fallback);
  if (!folder) abort();
  g_folder = folder;
  atexit(RemoveFolder);
}

std::string FuzzPath(const char* lpszName) { return g_folder + "/" + lpszName; }

void FuzzWriteFile(const std::string& path, const uint8_t* lpData, size_t nSize) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f || fwrite(lpData, 1, nSize, f) != nSize || fclose(f) != 0) abort();
}

void FuzzExpand(const uint8_t* lpData, size_t nSize, size_t nHeaders, size_t nMost, std::vector<uint8_t>& file) {
  file.assign(lpData, lpData + nSize);
  if (nSize < 6) return;
  size_t nStated = lpData[2] | lpData[3] << 8 | lpData[4] << 16 | (size_t)lpData[5] << 24;
  if (nStated <= nSize || nStated > nMost) return;
  file.resize(nStated, 0);
  if (nSize <= nHeaders) return;
  // The first repeat, then what is filled so far again and again: whole repeats, copied in blocks.
  const size_t nRepeat = nSize - nHeaders, nMissing = nStated - nSize;
  uint8_t* lpMissing = file.data() + nSize;
  memcpy(lpMissing, lpData + nHeaders, std::min(nRepeat, nMissing));
  for (size_t nDone = nRepeat; nDone < nMissing; nDone *= 2)
    memcpy(lpMissing + nDone, lpMissing, std::min(nDone, nMissing - nDone));
}

size_t FuzzMidiCount() { return g_nMidi; }
void FuzzMidiReset() { g_nMidi = 0; }
