// Any bytes as packed data. The first byte chooses files or glyph planes and the second how many
// (1..4); then each one's size (the low 12 bits of two bytes, or a width and a height of at most
// 63), then the stream.
// Whatever the unpacker gives back, it gives at the sizes asked for, and packing it again
// unpacks to the same bytes.
#include <stdlib.h>

#include <vector>

#include "codec/packed_data.h"

// Larger parts only take longer to decode.
static const size_t MOST_PARTS = 4, LARGEST_FILE = 0xFFF, LARGEST_SIDE = 63;

static void UnpackFiles(const uint8_t* lpData, size_t nSize, size_t nParts) {
  if (nSize < 2 * nParts) return;
  std::vector<size_t> sizes;
  for (size_t i = 0; i < nParts; i++) sizes.push_back((lpData[2 * i] | lpData[2 * i + 1] << 8) & LARGEST_FILE);
  lpData += 2 * nParts, nSize -= 2 * nParts;
  std::vector<std::vector<uint8_t>> files;
  bool bUnpacked = unpack_files(lpData, nSize, sizes, &files);
  if (files.size() > sizes.size()) abort();
  for (size_t i = 0; i < files.size(); i++)
    if (files[i].size() != sizes[i]) abort();
  if (!bUnpacked) return;
  if (files.size() != sizes.size()) abort();
  std::vector<uint8_t> again = pack_files(files);
  std::vector<std::vector<uint8_t>> back;
  if (!unpack_files(again.data(), again.size(), sizes, &back) || back != files) abort();
}

static void UnpackPlanes(const uint8_t* lpData, size_t nSize, size_t nParts) {
  if (nSize < 2 * nParts) return;
  std::vector<PlaneSize> planes;
  size_t nTotal = 0;
  for (size_t i = 0; i < nParts; i++) {
    const int width = lpData[2 * i] & LARGEST_SIDE, height = lpData[2 * i + 1] & LARGEST_SIDE;
    planes.push_back({width, height});
    nTotal += (size_t)width * height;
  }
  lpData += 2 * nParts, nSize -= 2 * nParts;
  std::vector<uint8_t> block;
  bool bUnpacked = unpack_planes(lpData, nSize, planes, &block);
  if (block.size() != nTotal) abort();
  if (!bUnpacked) return;
  std::vector<uint8_t> again = pack_planes(block, planes), back;
  if (!unpack_planes(again.data(), again.size(), planes, &back) || back != block) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize) {
  if (nSize < 2) return 0;
  size_t nParts = 1 + lpData[1] % MOST_PARTS;
  if (lpData[0] & 1) UnpackPlanes(lpData + 2, nSize - 2, nParts);
  else UnpackFiles(lpData + 2, nSize - 2, nParts);
  return 0;
}
