// Packing and unpacking small files of every kind the packer tells apart: each must come back
// byte for byte, and a damaged stream must be refused.
#include "codec/packed_data.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

namespace {
typedef std::vector<uint8_t> Bytes;

void PutLe(Bytes* b, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) (*b)[at + i] = (uint8_t)(v >> (8 * i));
}

// A bitmap as a resource holds it (no file header): 8 bits, a colour table, rows padded to 4.
Bytes Bitmap(int width, int height, uint32_t seed) {
  int stride = (width + 3) & ~3;
  Bytes b(40 + 1024 + (size_t)stride * (height < 0 ? -height : height));
  PutLe(&b, 0, 40, 4);
  PutLe(&b, 4, (uint32_t)width, 4);
  PutLe(&b, 8, (uint32_t)height, 4);
  PutLe(&b, 12, 1, 2);
  PutLe(&b, 14, 8, 2);
  for (int e = 0; e < 256; ++e) PutLe(&b, 40 + 4 * e, (e * 0x010203u + seed) & 0xFFFFFF, 4);
  for (size_t i = 40 + 1024; i < b.size(); ++i) b[i] = (uint8_t)((i / 7 + seed) % 5 == 0 ? i * seed : i / 50);
  return b;
}

// A RIFF WAVE of one channel; extra chunk bytes after the samples when tail is set.
Bytes Wave(int bits, int samples, bool tail) {
  std::string s = "RIFF....WAVEfmt ";
  Bytes b(s.begin(), s.end());
  b.resize(44 + samples * (bits / 8));
  PutLe(&b, 16, 16, 4);
  PutLe(&b, 20, 1, 2);
  PutLe(&b, 22, 1, 2);
  PutLe(&b, 24, 22050, 4);
  PutLe(&b, 34, (uint32_t)bits, 2);
  memcpy(&b[36], "data", 4);
  PutLe(&b, 40, (uint32_t)(samples * (bits / 8)), 4);
  for (int i = 0; i < samples; ++i) {
    int v = (int)(12000 * sin(i * 0.05)) + (i * 7919 % 3) - 1;
    if (bits == 8) b[44 + i] = (uint8_t)(128 + v / 256);
    else PutLe(&b, 44 + 2 * i, (uint32_t)(uint16_t)v, 2);
  }
  if (tail) {
    std::string list = "LIST\x04\0\0\0abcd";
    b.insert(b.end(), list.begin(), list.end());
  }
  PutLe(&b, 4, (uint32_t)(b.size() - 8), 4);
  return b;
}

std::vector<size_t> SizesOf(const std::vector<Bytes>& files) {
  std::vector<size_t> sizes;
  for (const Bytes& f : files) sizes.push_back(f.size());
  return sizes;
}
}  // namespace

TEST(PackedData, EveryKindComesBackByteForByte) {
  Bytes odd = Bitmap(5, 3, 9);
  odd.push_back(0);  // a byte more than its parts: packed as plain bytes
  Bytes clip = Wave(16, 300, false), cut_clip(clip.begin(), clip.begin() + 100);
  Bytes noise(3000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = (uint8_t)((i * 2654435761u) >> 13);
  const struct {
    const char* what;
    std::vector<Bytes> files;
  } cases[] = {
      {"nothing", {}},
      {"an empty file", {Bytes()}},
      {"plain bytes", {noise}},
      {"a bitmap", {Bitmap(46, 90, 1)}},
      {"a top-down bitmap of odd width", {Bitmap(7, -5, 3)}},
      {"bitmaps of one size, one after the other", {Bitmap(46, 90, 1), Bitmap(46, 90, 2), Bitmap(46, 90, 77)}},
      {"bitmaps of two sizes", {Bitmap(46, 90, 1), Bitmap(30, 20, 2), Bitmap(46, 90, 3)}},
      {"a bitmap with a byte too many", {odd}},
      {"8-bit clip", {Wave(8, 2000, false)}},
      {"16-bit clip", {Wave(16, 2000, false)}},
      {"a clip with a chunk after its samples", {Wave(16, 300, true)}},
      {"a clip cut short", {cut_clip}},
      {"all kinds together", {Wave(8, 500, false), Bitmap(12, 12, 5), noise, Wave(16, 500, true), Bitmap(12, 12, 6)}},
  };
  for (const auto& c : cases) {
    Bytes packed = pack_files(c.files);
    std::vector<Bytes> back;
    ASSERT_TRUE(unpack_files(packed.data(), packed.size(), SizesOf(c.files), &back)) << c.what;
    EXPECT_TRUE(back == c.files) << c.what;
  }
}

TEST(PackedData, ClipsAndBitmapsOfOneSizePackSmall) {
  // The models, not only the coder: far below the raw size where the data is regular.
  Bytes clip = Wave(16, 20000, false);
  EXPECT_LT(pack_files({clip}).size(), clip.size() / 3);
  std::vector<Bytes> buttons;
  for (uint32_t n = 0; n < 8; ++n) buttons.push_back(Bitmap(46, 90, 1));
  size_t one = pack_files({buttons[0]}).size();
  EXPECT_LT(pack_files(buttons).size(), one + one / 2);
}

TEST(PackedData, DamagedStreamIsRefused) {
  std::vector<Bytes> files = {Bitmap(46, 90, 1), Wave(16, 2000, false)};
  Bytes packed = pack_files(files);
  std::vector<Bytes> back;
  Bytes cut(packed.begin(), packed.begin() + packed.size() / 2);
  EXPECT_FALSE(unpack_files(cut.data(), cut.size(), SizesOf(files), &back));
  // Sizes that are not the packed files': the stream runs out.
  std::vector<size_t> larger = SizesOf(files);
  larger[1] += 5000;
  EXPECT_FALSE(unpack_files(packed.data(), packed.size(), larger, &back));
}

TEST(PackedData, PlanesComeBackByteForByte) {
  // Glyph-like planes: smooth edges, repeats of an earlier plane shifted down (an accent on top),
  // planes of no samples.
  std::vector<PlaneSize> planes = {{5, 4}, {0, 0}, {9, 7}, {9, 10}, {3, 1}};
  Bytes block;
  for (const PlaneSize& p : planes)
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) block.push_back((uint8_t)(x * y * 37 > 255 ? 255 : x * y * 37));
  // the fourth plane: three rows of accent over the third plane
  size_t third = 20, fourth = third + 63;
  for (int i = 0; i < 27; ++i) block[fourth + i] = (uint8_t)(i * 11);
  memcpy(&block[fourth + 27], &block[third], 63);
  Bytes packed = pack_planes(block, planes);
  Bytes back;
  ASSERT_TRUE(unpack_planes(packed.data(), packed.size(), planes, &back));
  EXPECT_TRUE(back == block);
  Bytes cut(packed.begin(), packed.begin() + packed.size() / 2);
  EXPECT_FALSE(unpack_planes(cut.data(), cut.size(), planes, &back));
}

namespace {
// A bitmap whose colour table is shorter than 256 entries, with pixels beyond it too.
Bytes ShortTableBitmap(int width, int height, int entries, uint32_t seed) {
  int stride = (width + 3) & ~3;
  Bytes b(40 + 4 * entries + (size_t)stride * height);
  PutLe(&b, 0, 40, 4);
  PutLe(&b, 4, (uint32_t)width, 4);
  PutLe(&b, 8, (uint32_t)height, 4);
  PutLe(&b, 12, 1, 2);
  PutLe(&b, 14, 8, 2);
  PutLe(&b, 32, (uint32_t)entries, 4);
  for (int e = 0; e < entries; ++e) PutLe(&b, 40 + 4 * e, (e * 0x030507u + seed) & 0xFFFFFF, 4);
  for (size_t i = 40 + 4 * entries; i < b.size(); ++i) b[i] = (uint8_t)((i * 131 + seed) % 251);
  return b;
}

// Leaves the given byte in the stack below the caller, where the packer's frames will be.
__attribute__((noinline)) void FillStack(uint8_t byte) {
  volatile uint8_t junk[1 << 16];
  for (size_t i = 0; i < sizeof junk; ++i) junk[i] = byte;
}
}  // namespace

TEST(PackedData, PixelsPastTheColourTableComeBackWhateverTheStackHeld) {
  std::vector<Bytes> files = {ShortTableBitmap(40, 30, 16, 1), ShortTableBitmap(40, 30, 16, 2)};
  for (uint8_t before_pack : {0x00, 0x05, 0xFF}) {
    FillStack(before_pack);
    Bytes packed = pack_files(files);
    FillStack((uint8_t)(before_pack + 0x31));
    std::vector<Bytes> back;
    ASSERT_TRUE(unpack_files(packed.data(), packed.size(), SizesOf(files), &back));
    EXPECT_TRUE(back == files) << "stack byte " << (int)before_pack;
  }
}

TEST(PackedData, DamagedClipStreamsStayInTheSamplesRange) {
  // Every damage of the stream must unpack, or be refused, without the predictor running away
  // (the undefined-behaviour build stops on an overflow).
  std::vector<Bytes> files = {Wave(16, 4000, false)};
  Bytes packed = pack_files(files);
  for (size_t at = 8; at < packed.size(); at += 13) {
    Bytes damaged = packed;
    damaged[at] ^= 0xA5;
    std::vector<Bytes> back;
    unpack_files(damaged.data(), damaged.size(), SizesOf(files), &back);
  }
}

// A file packed against a reference both sides have comes back only with that reference, and
// costs a fraction of what it costs alone; a reference that is no bitmap changes nothing.
TEST(PackedData, FilePackedAgainstAReference) {
  Bytes english = Bitmap(46, 90, 1), translated = english;
  for (size_t i = translated.size() - 200; i < translated.size(); ++i) translated[i] ^= 3;
  Bytes packed = pack_files({translated}, english);
  EXPECT_LT(packed.size(), pack_files({translated}).size() / 2);
  std::vector<Bytes> out;
  ASSERT_TRUE(unpack_files(packed.data(), packed.size(), {translated.size()}, &out, english));
  EXPECT_TRUE(out[0] == translated);
  Bytes other = Bitmap(46, 90, 2);
  EXPECT_FALSE(unpack_files(packed.data(), packed.size(), {translated.size()}, &out, other) && out[0] == translated);
  Bytes text(100, 'a');
  EXPECT_TRUE(pack_files({translated}, text) == pack_files({translated}));
}
