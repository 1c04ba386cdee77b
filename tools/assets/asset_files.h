// Readers and writers of the binary formats the assets ship in: 8-bit BMP, 1-bit page file,
// cursor, icon, RIFF WAVE and Standard MIDI File. Shared by the generators, the asset table
// and the asset tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Little-endian fields and whole-file access.
void Put16(std::vector<uint8_t>& out, unsigned v);
void Put32(std::vector<uint8_t>& out, uint32_t v);
unsigned Get16(const uint8_t* p);
uint32_t Get32(const uint8_t* p);
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool LoadBytes(const std::string& path, std::vector<uint8_t>& bytes);

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// An image of palette indices, top row first.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<uint8_t> pixels;
  Rgb At(int x, int y) const { return palette[pixels[size_t(y) * width + x]]; }
};

// Header facts of a bitmap file, as the asset table shows them.
struct BitmapInfo {
  int width = 0;
  int height = 0;       // as stored: positive means bottom-up
  int bitCount = 0;
  int compression = -1;
  int paletteSize = 0;
};

bool WriteBmp8(const std::string& path, const IndexedImage& image);
// Reads an uncompressed 8-bit BMP into image (when not null); info gets the header facts.
bool ReadBmp(const std::string& path, BitmapInfo& info, IndexedImage* image);

// A file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);

// A page file: magic "T7", blank flag in bfReserved1. pixels hold colour numbers, top row first
// (0 outline, 225 blank for a 1-bit file).
struct PageFile {
  uint16_t magic = 0;
  uint16_t blankFlag = 0;
  int width = 0;
  int height = 0;
  int bitCount = 0;
  uint32_t fileSize = 0;
  std::vector<uint8_t> pixels;
};
const int PAGE_WIDTH = 660;
const int PAGE_HEIGHT = 460;
const uint8_t PAGE_OUTLINE = 0;
const uint8_t PAGE_BLANK = 225;

// blank: PAGE_WIDTH x PAGE_HEIGHT flags, top row first, nonzero = blank pixel.
bool WritePage1(const std::string& path, const std::vector<uint8_t>& blank);
bool ReadPage(const std::string& path, PageFile& page);
// The same from a page file's bytes.
bool PageOfBytes(const std::vector<uint8_t>& bytes, PageFile& page);

// A 32x32 two-colour cursor: each pixel 0 black, 1 white, 2 transparent; top row first.
struct CursorInfo {
  int width = 0;
  int height = 0;
  int hotX = -1;
  int hotY = -1;
  int bitCount = 0;
  std::vector<uint8_t> pixels;
};
bool WriteCursor(const std::string& path, const std::vector<uint8_t>& pixels, int hotX, int hotY);
bool ReadCursor(const std::string& path, CursorInfo& info);

// An icon image in straight RGBA, top row first.
struct IconImage {
  int size = 0;
  std::vector<uint8_t> rgba;
};
bool WriteIcon(const std::string& path, const std::vector<IconImage>& images);
// Sizes and bit depths of the images in an icon file.
bool ReadIconSizes(const std::string& path, std::vector<int>& sizes, std::vector<int>& bitCounts);

// A mono PCM RIFF WAVE clip. samples are in -1..1.
struct WaveClip {
  int bitsPerSample = 0;
  int sampleRate = 0;
  int channels = 0;
  int formatTag = 0;
  int headerBytes = 0;   // bytes before the sample data
  std::vector<double> samples;
  double Seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
};
// Writes 22,050 Hz mono with a 44-byte header; bits is 8 (unsigned) or 16 (signed).
bool WriteWave(const std::string& path, int bits, const std::vector<double>& samples);
bool ReadWave(const std::string& path, WaveClip& clip);
// The stored value of a sample in its own scale (0..255 for 8 bits, -32768..32767 for 16).
int WaveQuantize(int bits, double sample);

// A Standard MIDI File as chunks: header values and each track's bytes after "MTrk"+length.
struct MidiFileData {
  int format = -1;
  int division = 0;
  std::vector<std::vector<uint8_t>> tracks;
};
bool WriteMidi(const std::string& path, const MidiFileData& midi);
bool ReadMidi(const std::string& path, MidiFileData& midi);
// One event of a track as walked by MidiWalk.
struct MidiEvent {
  uint32_t tick = 0;     // absolute
  uint8_t status = 0;    // channel status, 0xFF meta, 0xF0/0xF7 sysex
  uint8_t metaType = 0;
  std::vector<uint8_t> data;
};
// Walks one track's bytes into events; false (with the offset in error) on malformed data.
// endsWithEndOfTrack tells whether the walk stopped at an End of Track meta event.
bool MidiWalk(const std::vector<uint8_t>& track, std::vector<MidiEvent>& events,
              bool& endsWithEndOfTrack, size_t& errorOffset);
// Length in seconds of the whole song, following Set Tempo events of the first track.
double MidiSeconds(const MidiFileData& midi);
