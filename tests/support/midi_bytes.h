// Pieces of MIDI files as byte strings, for the tests of the reader, the sequencer and the player.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>

inline std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}

// A chunk: its four-letter id, its length (32 bits, big-endian) and its data.
inline std::string Chunk(const char* id, const std::string& data) {
  uint32_t n = (uint32_t)data.size();
  return id + B({int(n >> 24), int(n >> 16 & 0xFF), int(n >> 8 & 0xFF), int(n & 0xFF)}) + data;
}
