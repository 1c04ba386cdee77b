/*
 * Builds and takes apart the binary picture formats: 8-bit bitmaps, page files, cursors and icons.
 * Writers assemble the whole file in a byte vector with Put16, Put32 and PutInfoHeader and hand it
 * to SaveBytes in one go; the readers of these formats load the whole file with LoadBytes and pick
 * fields out by offset. In memory, rows run from the top down, while the writers store them
 * bottom-up, so writers loop y backwards and readers flip the rows back. RowBytes gives both sides
 * the same padded row length.
 */
#include "asset_files.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstring>

// Keeps the low 16 bits only, low byte first: 0x3754 is stored as 54 37.
void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i)));
}
unsigned Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// The top byte is widened to uint32_t before the shift, because 24 places would push a set high
// bit into the sign of an int.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // because buffered data may fail to reach the disk only at that point.
  return fclose(f) == 0 && ok;
}

bool LoadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  uint8_t buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(f);
  return true;
}

namespace {

// BITMAPINFOHEADER with the given fields; the rest zero.
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t imageSize,
                   uint32_t colours) {
  // These ten fields add up to the 40 bytes announced in the first one. Cursors and icons pass
  // twice the picture height, since their two planes count as one tall image.
  Put32(out, 40);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  Put16(out, 1);
  Put16(out, unsigned(bits));
  Put32(out, 0);
  Put32(out, imageSize);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, colours);
  Put32(out, 0);
}

// Rows are padded to a multiple of 4 bytes. At 660 pixels and 1 bit, (660 + 31) / 32 = 21 words,
// or 84 bytes, of which 83 carry pixels.
int RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace

bool WriteBmp8(const std::string& path, const IndexedImage& image) {
  if (image.palette.empty() || image.palette.size() > 256) return false;
  int stride = RowBytes(image.width, 8);
  uint32_t imageSize = uint32_t(stride) * image.height;
  // The palette is written with all 256 entries, padded with black, so the pixels start at 1078
  // however few colours the image has.
  uint32_t offBits = 14 + 40 + 4 * 256;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + imageSize);
  Put32(out, 0);
  Put32(out, offBits);
  PutInfoHeader(out, image.width, image.height, 8, imageSize, 256);
  for (int i = 0; i < 256; i++) {
    Rgb c = i < int(image.palette.size()) ? image.palette[i] : Rgb{0, 0, 0};
    // Palette entries are stored blue, green, red and a zero byte.
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = image.height - 1; y >= 0; y--) {
    const uint8_t* row = &image.pixels[size_t(y) * image.width];
    out.insert(out.end(), row, row + image.width);
    out.resize(out.size() + (stride - image.width), 0);
  }
  return SaveBytes(path, out);
}

// info is filled before the pixel format is checked, so header facts can be there even when the
// result is false. With a null image, any bit depth is accepted.
bool ReadBmp(const std::string& path, BitmapInfo& info, IndexedImage* image) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes) || bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint8_t* h = &bytes[14];
  if (Get32(h) != 40) return false;
  info.width = int(Get32(h + 4));
  info.height = int(Get32(h + 8));
  info.bitCount = int(Get16(h + 14));
  info.compression = int(Get32(h + 16));
  uint32_t used = Get32(h + 32);
  // A zero colour count in the header stands for the full palette, which is 256 entries at 8 bits.
  info.paletteSize = info.bitCount <= 8 ? int(used ? used : 1u << info.bitCount) : 0;
  if (!image) return true;
  if (info.bitCount != 8 || info.compression != 0 || info.width <= 0 || info.height == 0) return false;
  int height = info.height < 0 ? -info.height : info.height;
  int stride = RowBytes(info.width, 8);
  uint32_t offBits = Get32(&bytes[10]);
  if (54 + size_t(4) * info.paletteSize > bytes.size() ||
      offBits + size_t(stride) * height > bytes.size())
    return false;
  image->width = info.width;
  image->height = height;
  image->palette.clear();
  for (int i = 0; i < info.paletteSize; i++) {
    const uint8_t* q = &bytes[54 + 4 * i];
    image->palette.push_back(Rgb{q[2], q[1], q[0]});
  }
  image->pixels.assign(size_t(info.width) * height, 0);
  for (int r = 0; r < height; r++) {
    // A positive height means the first stored row is the bottom one: with height 3, row 0 goes to
    // y = 2.
    int y = info.height > 0 ? height - 1 - r : r;
    memcpy(&image->pixels[size_t(y) * info.width], &bytes[offBits + size_t(r) * stride], info.width);
  }
  // IndexedImage::At looks up the palette without a check, so an index past its end is refused
  // here.
  for (uint8_t p : image->pixels)
    if (p >= image->palette.size()) return false;
  return true;
}

bool WritePage1(const std::string& path, const std::vector<uint8_t>& blank) {
  if (blank.size() != size_t(PAGE_WIDTH) * PAGE_HEIGHT) return false;
  int stride = RowBytes(PAGE_WIDTH, 1);
  uint32_t imageSize = uint32_t(stride) * PAGE_HEIGHT;
  // The pixels follow a two-entry palette at byte 62. With 460 rows of 84 bytes the file comes to
  // 38702 bytes.
  uint32_t offBits = 14 + 40 + 8;
  std::vector<uint8_t> out;
  out.push_back('T');
  out.push_back('7');
  Put32(out, offBits + imageSize);
  Put16(out, 1);   // blank flag: a fresh page
  Put16(out, 0);
  Put32(out, offBits);
  PutInfoHeader(out, PAGE_WIDTH, PAGE_HEIGHT, 1, imageSize, 2);
  const uint8_t twoColours[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  out.insert(out.end(), twoColours, twoColours + 8);
  for (int y = PAGE_HEIGHT - 1; y >= 0; y--) {
    std::vector<uint8_t> row(stride, 0);
    // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. A set bit selects white,
    // the blank colour.
    for (int x = 0; x < PAGE_WIDTH; x++)
      if (blank[size_t(y) * PAGE_WIDTH + x]) row[x / 8] |= uint8_t(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return SaveBytes(path, out);
}

bool ReadPage(const std::string& path, PageFile& page) {
  std::vector<uint8_t> bytes;
  return LoadBytes(path, bytes) && PageOfBytes(bytes, page);
}

// The magic is reported but not checked, so a caller that cares must compare it. Header fields may
// already be filled in when the result is false.
bool PageOfBytes(const std::vector<uint8_t>& bytes, PageFile& page) {
  if (bytes.size() < 54) return false;
  page.magic = uint16_t(Get16(&bytes[0]));
  page.fileSize = uint32_t(bytes.size());
  page.blankFlag = uint16_t(Get16(&bytes[6]));
  uint32_t offBits = Get32(&bytes[10]);
  const uint8_t* h = &bytes[14];
  page.width = int(Get32(h + 4));
  page.height = int(Get32(h + 8));
  page.bitCount = int(Get16(h + 14));
  // Page heights must be positive, which is why the row flip below needs no top-down case.
  if (page.width <= 0 || page.height <= 0 || page.width > 4096 || page.height > 4096) return false;
  if (page.bitCount != 1 && page.bitCount != 8) return false;
  int stride = RowBytes(page.width, page.bitCount);
  if (offBits + size_t(stride) * page.height > bytes.size()) return false;
  page.pixels.assign(size_t(page.width) * page.height, 0);
  // 8-bit pixels are taken as colour numbers unchanged, while single bits become PAGE_BLANK or
  // PAGE_OUTLINE; the file's palette is not consulted.
  for (int r = 0; r < page.height; r++) {
    const uint8_t* row = &bytes[offBits + size_t(r) * stride];
    uint8_t* dst = &page.pixels[size_t(page.height - 1 - r) * page.width];
    for (int x = 0; x < page.width; x++)
      dst[x] = page.bitCount == 8 ? row[x] : ((row[x / 8] & (0x80 >> (x % 8))) ? PAGE_BLANK : PAGE_OUTLINE);
  }
  return true;
}

bool WriteCursor(const std::string& path, const std::vector<uint8_t>& pixels, int hotX, int hotY) {
  const int size = 32;
  if (pixels.size() != size_t(size) * size) return false;
  int stride = RowBytes(size, 1);
  // Header, two colours and two planes of 32 rows at 4 bytes: 40 + 8 + 256 = 304.
  uint32_t imageBytes = 40 + 8 + 2 * uint32_t(stride) * size;
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 2);   // cursor
  Put16(out, 1);
  out.push_back(size);
  out.push_back(size);
  out.push_back(2);
  out.push_back(0);
  // In a cursor's directory entry the hot spot takes the place where an icon has planes and bit
  // count.
  Put16(out, unsigned(hotX));
  Put16(out, unsigned(hotY));
  Put32(out, imageBytes);
  Put32(out, 6 + 16);
  PutInfoHeader(out, size, 2 * size, 1, 0, 2);
  const uint8_t blackWhite[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  out.insert(out.end(), blackWhite, blackWhite + 8);
  // XOR plane (colour) then AND plane (transparency), both bottom-up.
  for (int plane = 0; plane < 2; plane++)
    for (int y = size - 1; y >= 0; y--) {
      std::vector<uint8_t> row(stride, 0);
      for (int x = 0; x < size; x++) {
        uint8_t p = pixels[size_t(y) * size + x];
        // White sets only the XOR bit, transparent only the AND bit, and black neither.
        bool bit = plane == 0 ? p == 1 : p == 2;
        if (bit) row[x / 8] |= uint8_t(0x80 >> (x % 8));
      }
      out.insert(out.end(), row.begin(), row.end());
    }
  return SaveBytes(path, out);
}

// Reads only the first image of the file.
bool ReadCursor(const std::string& path, CursorInfo& info) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes) || bytes.size() < 22 + 40 || Get16(&bytes[2]) != 2 || Get16(&bytes[4]) < 1)
    return false;
  info.hotX = int(Get16(&bytes[10]));
  info.hotY = int(Get16(&bytes[12]));
  uint32_t offset = Get32(&bytes[18]);
  if (offset + 40 > bytes.size()) return false;
  const uint8_t* h = &bytes[offset];
  info.width = int(Get32(h + 4));
  info.height = int(Get32(h + 8)) / 2;
  info.bitCount = int(Get16(h + 14));
  // For other depths the header facts are the whole result: it succeeds and leaves pixels
  // untouched.
  if (info.bitCount != 1 || info.width <= 0 || info.height <= 0) return true;
  int stride = RowBytes(info.width, 1);
  size_t xorAt = offset + 40 + 8, andAt = xorAt + size_t(stride) * info.height;
  if (andAt + size_t(stride) * info.height > bytes.size()) return false;
  info.pixels.assign(size_t(info.width) * info.height, 0);
  for (int r = 0; r < info.height; r++)
    for (int x = 0; x < info.width; x++) {
      uint8_t mask = uint8_t(0x80 >> (x % 8));
      bool white = bytes[xorAt + size_t(r) * stride + x / 8] & mask;
      bool clear = bytes[andAt + size_t(r) * stride + x / 8] & mask;
      // The AND bit wins, so a pixel with both bits set is also reported as transparent.
      info.pixels[size_t(info.height - 1 - r) * info.width + x] = clear ? 2 : (white ? 1 : 0);
    }
  return true;
}

// The image bodies are built first because the directory before them needs each one's length and
// offset.
bool WriteIcon(const std::string& path, const std::vector<IconImage>& images) {
  std::vector<std::vector<uint8_t>> bodies;
  for (const IconImage& icon : images) {
    int s = icon.size;
    int maskStride = RowBytes(s, 1);
    std::vector<uint8_t> body;
    PutInfoHeader(body, s, 2 * s, 32, uint32_t(s * s * 4 + maskStride * s), 0);
    for (int y = s - 1; y >= 0; y--)
      for (int x = 0; x < s; x++) {
        const uint8_t* p = &icon.rgba[(size_t(y) * s + x) * 4];
        body.push_back(p[2]);
        body.push_back(p[1]);
        body.push_back(p[0]);
        body.push_back(p[3]);
      }
    // The 1-bit mask repeats the alpha channel coarsely: alpha below 128 counts as transparent.
    for (int y = s - 1; y >= 0; y--) {
      std::vector<uint8_t> row(maskStride, 0);
      for (int x = 0; x < s; x++)
        if (icon.rgba[(size_t(y) * s + x) * 4 + 3] < 128) row[x / 8] |= uint8_t(0x80 >> (x % 8));
      body.insert(body.end(), row.begin(), row.end());
    }
    bodies.push_back(body);
  }
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);   // icon
  Put16(out, unsigned(images.size()));
  // The first body follows the 6-byte header and 16 bytes per image, so three images put it at 54.
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); i++) {
    // A size of 256 wraps to 0 in this byte, which is how the format writes 256; ReadIconSizes
    // turns it back.
    out.push_back(uint8_t(images[i].size));
    out.push_back(uint8_t(images[i].size));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, uint32_t(bodies[i].size()));
    Put32(out, offset);
    offset += uint32_t(bodies[i].size());
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return SaveBytes(path, out);
}

bool ReadIconSizes(const std::string& path, std::vector<int>& sizes, std::vector<int>& bitCounts) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes) || bytes.size() < 6 || Get16(&bytes[2]) != 1) return false;
  unsigned count = Get16(&bytes[4]);
  if (6 + 16 * size_t(count) > bytes.size()) return false;
  sizes.clear();
  bitCounts.clear();
  for (unsigned i = 0; i < count; i++) {
    const uint8_t* e = &bytes[6 + 16 * i];
    uint32_t offset = Get32(e + 12);
    if (offset + 40 > bytes.size()) return false;
    sizes.push_back(e[0] ? e[0] : 256);
    // The depth comes from the image's own header, not from the directory entry. If a later image
    // fails, the lists keep the earlier ones.
    bitCounts.push_back(int(Get16(&bytes[offset + 14])));
  }
  return true;
}

// An empty file and one that cannot be opened both give an empty string, so the caller cannot tell
// them apart.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}
