// Page files built in memory, byte by byte, for tests: valid 8-bit and 1-bit pages and the
// header fields a test may break.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

const int kPageWidth = 660;
const int kPageHeight = 460;
const size_t kPagePixels = 303600;
const size_t kPage8FileSize = 304678;

// Byte offsets of the header fields in a page file.
enum PageField : size_t {
  kMagic = 0,       // 2 bytes, "T7"
  kFileSize = 2,    // 4
  kBlankFlag = 6,   // 2
  kReserved2 = 8,   // 2
  kOffBits = 10,    // 4
  kInfoSize = 14,   // 4
  kWidth = 18,      // 4, signed
  kHeight = 22,     // 4, signed
  kPlanes = 26,       // 2
  kBitCount = 28,     // 2
  kCompression = 30,  // 4
  kSizeImage = 34,    // 4
  kClrUsed = 46,    // 4
  kPalette = 54,
};

void Put16(Bytes& bytes, size_t offset, uint16_t value);
void Put32(Bytes& bytes, size_t offset, uint32_t value);
uint16_t Get16(const Bytes& bytes, size_t offset);
uint32_t Get32(const Bytes& bytes, size_t offset);

// Colour number of picture pixel (x, y) from the top left.
typedef std::function<uint8_t(int x, int y)> PixelFunction;

// An 8-bit page as the system writes it: pixels at 1078, bottom row first, a palette whose entry i
// is (i, 255 - i, i / 2) so that a test can tell it from the system's own.
Bytes BuildPage8(const PixelFunction& pixel, uint16_t blankFlag = 0);
// A 1-bit page: a pixel is a set bit where blank(x, y) is true. Its own two-colour table is
// deliberately the wrong way round (index 0 white, 1 black); padding bits are set.
Bytes BuildPage1(const std::function<bool(int x, int y)>& blank, uint16_t blankFlag = 1);

// A picture with a little of everything: outlines, fill colours and blank.
uint8_t SamplePixel(int x, int y);
uint8_t OtherSamplePixel(int x, int y);

void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);  // empty when the file cannot be read
bool FileExists(const std::string& path);
