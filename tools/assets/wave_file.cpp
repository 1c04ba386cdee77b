/*
 * Converts between samples in the range -1 to 1 and WAVE files of 8 or 16 bits. WriteWave builds
 * the whole file in memory, passing each sample through WaveQuantize, and saves it in one go.
 * ReadWave walks the chunks of a loaded file, takes the format from one and the samples from the
 * next data chunk, and scales them back.
 */
#include "asset_files.h"

#include <cmath>

// Samples outside -1 to 1 are clamped first. Eight-bit values are unsigned around 128, from 1 to
// 255; 16-bit ones run from -32767 to 32767. A sample of 0.5 gives 192 or 16384.
int WaveQuantize(int bits, double sample) {
  double s = sample < -1 ? -1 : (sample > 1 ? 1 : sample);
  if (bits == 8) return int(std::lround(128 + s * 127));
  return int(std::lround(s * 32767));
}

bool WriteWave(const std::string& path, int bits, const std::vector<double>& samples) {
  const uint32_t rate = 22050;
  uint32_t bytesPerSample = uint32_t(bits / 8);
  uint32_t dataBytes = uint32_t(samples.size()) * bytesPerSample;
  std::vector<uint8_t> out;
  for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
  // The 36 covers what lies between this field and the samples. Three 8-bit samples give 36 + 3 +
  // 1 = 40, in a file of 48 bytes.
  Put32(out, 36 + dataBytes + (dataBytes & 1));   // a pad byte after odd data counts too
  for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
  Put32(out, 16);
  Put16(out, 1);   // PCM
  Put16(out, 1);   // mono
  Put32(out, rate);
  Put32(out, rate * bytesPerSample);
  Put16(out, bytesPerSample);
  Put16(out, unsigned(bits));
  for (char c : std::string("data")) out.push_back(uint8_t(c));
  Put32(out, dataBytes);
  for (double s : samples) {
    int v = WaveQuantize(bits, s);
    if (bits == 8)
      out.push_back(uint8_t(v));
    else
      Put16(out, unsigned(uint16_t(int16_t(v))));
  }
  if (dataBytes % 2) out.push_back(0);
  return SaveBytes(path, out);
}

// On false the clip may already hold format fields. Several channels stay interleaved in samples.
bool ReadWave(const std::string& path, WaveClip& clip) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes) || bytes.size() < 12) return false;
  if (std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
    return false;
  size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= bytes.size()) {
    std::string id(bytes.begin() + at, bytes.begin() + at + 4);
    uint32_t size = Get32(&bytes[at + 4]);
    size_t body = at + 8;
    if (body + size > bytes.size()) return false;
    if (id == "fmt " && size >= 16) {
      clip.formatTag = int(Get16(&bytes[body]));
      clip.channels = int(Get16(&bytes[body + 2]));
      clip.sampleRate = int(Get32(&bytes[body + 4]));
      clip.bitsPerSample = int(Get16(&bytes[body + 14]));
      // A data chunk met before the format is skipped like an unknown one, since its sample size
      // is not known yet.
      haveFormat = true;
    } else if (id == "data" && haveFormat) {
      clip.headerBytes = int(body);
      clip.samples.clear();
      if (clip.bitsPerSample == 8) {
        for (size_t i = 0; i < size; i++) clip.samples.push_back((bytes[body + i] - 128) / 127.0);
      } else if (clip.bitsPerSample == 16) {
        for (size_t i = 0; i + 1 < size; i += 2)
          clip.samples.push_back(int16_t(Get16(&bytes[body + i])) / 32767.0);
      } else {
        return false;
      }
      return true;
    }
    // Chunks start at even offsets, so an odd size is followed by one pad byte.
    at = body + size + (size & 1);
  }
  return false;
}
