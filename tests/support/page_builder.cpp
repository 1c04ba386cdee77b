/*
 * Builds bitmap pages in memory for tests, and reads and writes byte files. Headers makes a zeroed
 * block up to the pixel data and fills the fields both depths share; BuildPage8 and BuildPage1 add
 * the palette, append the rows bottom-up, and set the file size last, when the length is known.
 * Multi-byte fields go through Put16 and Put32, low byte first, whatever the host's byte order.
 */
#include "page_builder.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "pages/ColorTable.h"

void Put16(Bytes& bytes, size_t offset, uint16_t value) {
  bytes[offset] = (uint8_t)value;
  bytes[offset + 1] = (uint8_t)(value >> 8);
}

void Put32(Bytes& bytes, size_t offset, uint32_t value) {
  Put16(bytes, offset, (uint16_t)value);
  Put16(bytes, offset + 2, (uint16_t)(value >> 16));
}

uint16_t Get16(const Bytes& bytes, size_t offset) { return (uint16_t)(bytes[offset] | bytes[offset + 1] << 8); }

uint32_t Get32(const Bytes& bytes, size_t offset) {
  return Get16(bytes, offset) | (uint32_t)Get16(bytes, offset + 2) << 16;
}

// The block must reach past the last field written here, the four bytes at 42. The callers pass 14
// + 40 header bytes plus 4 per palette entry: 1078 for 256 entries, 62 for 2.
static Bytes Headers(uint32_t offBits, uint16_t bitCount, uint32_t sizeImage, uint16_t blankFlag) {
  Bytes bytes(offBits, 0);
  bytes[0] = 'T';
  bytes[1] = '7';
  Put16(bytes, kBlankFlag, blankFlag);
  Put16(bytes, kReserved2, 0x1234);
  Put32(bytes, kOffBits, offBits);
  Put32(bytes, kInfoSize, 40);
  Put32(bytes, kWidth, kPageWidth);
  Put32(bytes, kHeight, kPageHeight);
  Put16(bytes, kPlanes, 1);
  Put16(bytes, kBitCount, bitCount);
  Put32(bytes, kSizeImage, sizeImage);
  Put32(bytes, 38, 2835);
  Put32(bytes, 42, 2835);
  return bytes;
}

Bytes BuildPage8(const PixelFunction& pixel, uint16_t blankFlag) {
  Bytes bytes = Headers(1078, 8, kPagePixels, blankFlag);
  // Green differs in every entry, so no two indexes share a colour; entry 100 gets the bytes 50,
  // 155, 100.
  for (int i = 0; i < 256; i++) {
    bytes[kPalette + 4 * i] = (uint8_t)(i / 2);
    bytes[kPalette + 4 * i + 1] = (uint8_t)(255 - i);
    bytes[kPalette + 4 * i + 2] = (uint8_t)i;
  }
  for (int row = 0; row < kPageHeight; row++)
    for (int x = 0; x < kPageWidth; x++) bytes.push_back(pixel(x, kPageHeight - 1 - row));
  Put32(bytes, kFileSize, (uint32_t)bytes.size());
  return bytes;
}

Bytes BuildPage1(const std::function<bool(int x, int y)>& blank, uint16_t blankFlag) {
  const int rowBytes = 84;
  Bytes bytes = Headers(62, 1, rowBytes * kPageHeight, blankFlag);
  Put32(bytes, kClrUsed, 2);
  bytes[kPalette + 0] = bytes[kPalette + 1] = bytes[kPalette + 2] = 255;  // index 0 white
  // Bits start set, so blank pixels and the padding keep index 1 and the others are cleared to
  // index 0. The leftmost pixel is the high bit: x = 10 clears 0x20 in byte 1.
  for (int row = 0; row < kPageHeight; row++) {
    Bytes bits(rowBytes, 0xFF);
    for (int x = 0; x < kPageWidth; x++)
      if (!blank(x, kPageHeight - 1 - row)) bits[x / 8] &= (uint8_t)~(0x80 >> (x % 8));
    bytes.insert(bytes.end(), bits.begin(), bits.end());
  }
  Put32(bytes, kFileSize, (uint32_t)bytes.size());
  return bytes;
}

// Lines of 0, two pixels wide, bound cells of 50 by 40; cells whose column plus row divides by 3
// are blank. The rest get 1 to 224: (60, 50) is in cell (1, 1), giving 1 + 18 = 19.
uint8_t SamplePixel(int x, int y) {
  if (x % 50 < 2 || y % 40 < 2) return 0;
  if ((x / 50 + y / 40) % 3 == 0) return COLOR_BLANK;
  return (uint8_t)(1 + (x / 50 * 7 + y / 40 * 11) % 224);
}

uint8_t OtherSamplePixel(int x, int y) { return (x + y) % 5 == 0 ? 0 : (uint8_t)(1 + (x * 3 + y) % 224); }

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// A file that cannot be opened and an empty one both give an empty result; FileExists tells them
// apart.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Bytes();
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
