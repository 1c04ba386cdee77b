// Any bytes as packed data. The first byte chooses files or glyph planes and the second how many
// (1..4); then each one's size (16 bits, or a width and a height of at most 255), then the stream.
// Whatever the unpacker gives back, it gives at the sizes asked for, and packing it again
// unpacks to the same bytes.
#include <stdlib.h>

#include <vector>

#include "kernel32/packed_data.h"

static const size_t MOST_PARTS = 4;

static void UnpackFiles(const uint8_t* lpData, size_t nSize, size_t nParts) {
  if (nSize < 2 * nParts) return;
  std::vector<size_t> sizes;
  for (size_t i = 0; i < nParts; i++) sizes.push_back(lpData[2 * i] | lpData[2 * i + 1] << 8);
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
    planes.push_back({lpData[2 * i], lpData[2 * i + 1]});
    nTotal += (size_t)lpData[2 * i] * lpData[2 * i + 1];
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
