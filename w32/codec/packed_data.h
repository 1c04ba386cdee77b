// Lossless packing of the program's data for the browser build, where every byte is downloaded:
// 8-bit bitmaps, PCM clips and glyph coverage, each with a model of its own kind, through one
// binary range coder. Packing and unpacking share the models, so one cannot drift from the other.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

struct PlaneSize {
  int width, height;
};

// Files packed one after the other in one stream (the models learn across them); unpacking gives
// each back with the size it had. False when the stream is damaged or the sizes disagree. With a
// reference (a file both sides have, not stored), the first file is predicted from it as from a
// file before it in the stream.
std::vector<uint8_t> pack_files(const std::vector<std::vector<uint8_t>>& files,
                                const std::vector<uint8_t>& reference = {});
bool unpack_files(const uint8_t* packed, size_t size, const std::vector<size_t>& sizes,
                  std::vector<std::vector<uint8_t>>* files, const std::vector<uint8_t>& reference = {});

// Planes of 8-bit samples (glyph coverage), row by row, one after the other in one block.
std::vector<uint8_t> pack_planes(const std::vector<uint8_t>& block, const std::vector<PlaneSize>& planes);
bool unpack_planes(const uint8_t* packed, size_t size, const std::vector<PlaneSize>& planes,
                   std::vector<uint8_t>* block);
