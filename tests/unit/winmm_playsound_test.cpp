// PlaySoundA on the null driver's effect channel: formats, loops, replacement, stop, results.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>
#include <math.h>
#include <string.h>

#include <vector>

#include "drv/audio_mixer.h"
#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_audio.h"

namespace {
const uint32_t RATE = 22050;
// The fade length in frames, rounded down by the integer division. Checks for full silence start
// at FADE + 1, which leaves room for that rounding.
const size_t FADE = RATE * MIXER_FADE_MS / 1000;

// Writes the low byte first, as RIFF stores its numbers, whatever the byte order of the machine
// running the test.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; i++) v.push_back((uint8_t)(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back((uint8_t)x);
  v.push_back((uint8_t)(x >> 8));
}
// Copies exactly four characters without the terminating zero, so a tag needs its padding blank,
// as in "fmt ".
void PutTag(std::vector<uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }

// A PCM RIFF image (samples interleaved when stereo); extra is an odd-sized chunk placed
// before "data" when non-empty.
std::vector<uint8_t> MakeWave(int nBits, const std::vector<int>& samples,
                              const std::string& extra = "", int nChannels = 1,
                              uint16_t nFormatTag = 1) {
  // The body is built first because the RIFF size in front of it is the body's length. Without an
  // extra chunk the finished image has fixed offsets that the tests patch: RIFF size at 4, "WAVE"
  // at 8, "fmt " at 12, data size at 40, samples at 44.
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  PutTag(body, "fmt ");
  Put32(body, 16);
  Put16(body, nFormatTag);
  Put16(body, (uint16_t)nChannels);
  Put32(body, RATE);
  Put32(body, RATE * nChannels * nBits / 8);
  Put16(body, (uint16_t)(nChannels * nBits / 8));
  Put16(body, (uint16_t)nBits);
  if (!extra.empty()) {
    PutTag(body, "LIST");
    Put32(body, (uint32_t)extra.size());
    body.insert(body.end(), extra.begin(), extra.end());
    // The pad byte keeps the next chunk on an even offset. It is missing from the chunk's own size
    // but counts in the RIFF size.
    if (extra.size() & 1) body.push_back(0);
  }
  PutTag(body, "data");
  // samples counts the values of both channels, so the channel count must not be multiplied in
  // again.
  Put32(body, (uint32_t)(samples.size() * nBits / 8));
  for (int s : samples) {
    // 8-bit samples are unsigned with silence at 128, so callers pass 0 to 255; wider ones are
    // signed and go out low byte first.
    if (nBits == 8)
      body.push_back((uint8_t)s);
    else
      for (int i = 0; i < nBits / 8; i++) body.push_back((uint8_t)(s >> (8 * i)));
  }
  std::vector<uint8_t> image;
  PutTag(image, "RIFF");
  Put32(image, (uint32_t)body.size());
  image.insert(image.end(), body.begin(), body.end());
  return image;
}

// The pointer belongs to the vector, so it is valid only while that vector lives and is not
// resized.
LPCSTR Image(const std::vector<uint8_t>& v) { return (LPCSTR)v.data(); }

std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> left;
  for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
  return left;
}

class PlaySound : public ::testing::Test {
 protected:
  // The clock stands at 7000 without stepping by itself, so the recorded times depend only on the
  // advances a test makes.
  void SetUp() override {
    drv_select(drv_null);
    null_clock_set_auto_step(0);
    null_clock_set(7000);
  }
};

TEST_F(PlaySound, SamplesOfBothWidthsBecomeFloats) {
  struct {
    int nBits;
    std::vector<int> samples;
    std::vector<float> expected;
  } cases[] = {
      {8, {0, 128, 255, 64, 192}, {-1.0f, 0.0f, 127 / 128.0f, -0.5f, 0.5f}},
      {16, {-32768, 0, 32767, -16384, 16384}, {-1.0f, 0.0f, 32767 / 32768.0f, -0.5f, 0.5f}},
  };
  for (auto& c : cases) {
    auto wave = MakeWave(c.nBits, c.samples);
    ASSERT_TRUE(PlaySoundA(Image(wave), NULL, SND_ASYNC | SND_MEMORY));
    // The three frames past the end must be exactly zero. They also let the clip finish, so
    // nothing of it mixes into the next case.
    auto out = null_audio_render(c.samples.size() + 3);  // mono: the same on both sides
    for (size_t i = 0; i < c.samples.size(); i++) {
      EXPECT_FLOAT_EQ(c.expected[i], out[2 * i]) << c.nBits << "-bit sample " << i;
      EXPECT_FLOAT_EQ(c.expected[i], out[2 * i + 1]) << "right channel " << i;
    }
    for (size_t i = 2 * c.samples.size(); i < out.size(); i++) EXPECT_EQ(0.0f, out[i]);
  }
}

TEST_F(PlaySound, StereoClipKeepsItsSides) {
  // Six values make three frames; the fourth frame rendered shows the silence after the clip.
  auto wave = MakeWave(16, {16384, -16384, 0, 32767, -32768, 8192}, "", 2);
  ASSERT_TRUE(PlaySoundA(Image(wave), NULL, SND_ASYNC | SND_MEMORY));
  auto out = null_audio_render(4);
  EXPECT_EQ((std::vector<float>{0.5f, -0.5f, 0.0f, 32767 / 32768.0f, -1.0f, 0.25f, 0, 0}), out);
}

// Images this player does not take: the current sound stops and nothing plays.
TEST_F(PlaySound, ClipsOutsideTheFormatPlayNothing) {
  const std::vector<int> tone(100, 1000);  // would still sound when the check is made
  auto floats = MakeWave(16, tone, "", 1, 3);
  auto wide = MakeWave(24, tone);
  auto noData = MakeWave(16, {});
  // An empty wave is 44 bytes long, and its last 8 are the data chunk's header. Cutting them
  // leaves 36 bytes, and the RIFF size drops from 36 to 28 to match.
  noData.resize(noData.size() - 8);  // no data chunk at all
  noData[4] -= 8;
  auto dataFirst = MakeWave(16, tone);
  memcpy(&dataFirst[12], "data", 4);  // the format chunk's tag turned into a data tag
  struct {
    const char* what;
    const std::vector<uint8_t>& image;
  } cases[] = {{"float samples", floats}, {"24-bit", wide}, {"no data chunk", noData},
               {"data before the format", dataFirst}};
  // A single repeated sample gives a constant level, so a loop still running would show in every
  // frame.
  auto loop = MakeWave(16, {30000});
  for (auto& c : cases) {
    ASSERT_TRUE(PlaySoundA(Image(loop), NULL, SND_ASYNC | SND_MEMORY | SND_LOOP));
    null_audio_render(FADE + 5);
    EXPECT_TRUE(PlaySoundA(Image(c.image), NULL, SND_ASYNC | SND_MEMORY)) << c.what;
    auto out = Left(null_audio_render(FADE + 10));
    for (size_t k = FADE + 1; k < out.size(); k++) ASSERT_EQ(0.0f, out[k]) << c.what << " frame " << k;
  }
}

TEST_F(PlaySound, LoopRepeatsSampleExactlyAcrossRenders) {
  std::vector<int> samples = {1000, -2000, 3000, -4000, 5000};
  auto wave = MakeWave(16, samples);
  ASSERT_TRUE(PlaySoundA(Image(wave), NULL, SND_ASYNC | SND_MEMORY | SND_LOOP));
  std::vector<float> out;
  // The renders end after frames 3, 10 and 23. With five samples in the loop, the first stops in
  // mid-pass, the second exactly on a seam, and the third crosses the seams at 15 and 20.
  for (size_t n : {3, 7, 13}) {  // seams fall inside and between render calls
    auto part = Left(null_audio_render(n));
    out.insert(out.end(), part.begin(), part.end());
  }
  for (size_t k = 0; k < out.size(); k++)
    ASSERT_FLOAT_EQ(samples[k % 5] / 32768.0f, out[k]) << "frame " << k;
}

TEST_F(PlaySound, NewEffectCutsTheCurrentOneAndStopSilences) {
  auto loop = MakeWave(16, std::vector<int>(10, 20000));
  std::vector<int> click(200, -8000);
  auto clickWave = MakeWave(16, click);
  ASSERT_TRUE(PlaySoundA(Image(loop), NULL, SND_ASYNC | SND_MEMORY | SND_LOOP));
  null_audio_render(25);
  null_clock_advance(40);
  ASSERT_TRUE(PlaySoundA(Image(clickWave), NULL, SND_ASYNC | SND_MEMORY));
  auto out = Left(null_audio_render(FADE + 20));
  // The loop fades out under the click within the fade, then only the click remains.
  float prevLoopPart = 1.0f;
  for (size_t k = 0; k < FADE; k++) {
    // The click starts at full level, so taking it away leaves the loop's share. That share may
    // only fall, and not below zero; the small tolerance covers float rounding.
    float loopPart = out[k] - click[k] / 32768.0f;
    EXPECT_LE(loopPart, prevLoopPart + 1e-6f) << k;
    EXPECT_GE(loopPart, -1e-6f) << k;
    prevLoopPart = loopPart;
  }
  for (size_t k = FADE + 1; k < out.size(); k++) EXPECT_FLOAT_EQ(-8000 / 32768.0f, out[k]) << k;

  null_clock_advance(5);
  ASSERT_TRUE(PlaySoundA(NULL, NULL, 0));
  out = Left(null_audio_render(FADE + 50));
  // While it fades after the stop, the click may not get louder than its own level.
  for (size_t k = 0; k < FADE; k++) EXPECT_LE(fabsf(out[k]), 8000 / 32768.0f) << k;
  for (size_t k = FADE + 1; k < out.size(); k++) EXPECT_EQ(0.0f, out[k]) << k;

  auto events = null_audio_effects();
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ(NullEffect::Loop, events[0].kind);
  // The record must hold the very address that was passed in.
  EXPECT_EQ(loop.data(), events[0].lpClip);
  EXPECT_EQ(7000u, events[0].nTime);
  EXPECT_EQ(NullEffect::Play, events[1].kind);
  EXPECT_EQ(clickWave.data(), events[1].lpClip);
  // 7000 plus the advance of 40; the stop comes 5 later, at 7045. Rendering does not move this
  // clock.
  EXPECT_EQ(7040u, events[1].nTime);
  EXPECT_EQ(NullEffect::Stop, events[2].kind);
  EXPECT_EQ(7045u, events[2].nTime);
}

TEST_F(PlaySound, ResultsAndRefusals) {
  auto good = MakeWave(8, {200, 200, 200});
  std::vector<uint8_t> notWave = good;
  memcpy(&notWave[8], "AVI ", 4);
  struct {
    const char* what;
    LPCSTR sound;
    DWORD flags;
    BOOL expected;
    bool bStopsCurrent;
  } cases[] = {
      {"stop", NULL, 0, TRUE, true},
      {"async from memory", Image(good), SND_ASYNC | SND_MEMORY, TRUE, true},
      {"no default sound", Image(good), SND_ASYNC | SND_MEMORY | SND_NODEFAULT, TRUE, true},
      // Asynchronous requests are accepted at once, also those that then play nothing.
      {"not a WAVE image", Image(notWave), SND_ASYNC | SND_MEMORY, TRUE, true},
      {"a name, not memory", "SystemAsterisk", SND_ASYNC, TRUE, true},
      {"synchronous", Image(good), SND_MEMORY, FALSE, false},
      {"synchronous loop", Image(good), SND_MEMORY | SND_LOOP, FALSE, false},
      {"unknown flag", Image(good), SND_ASYNC | SND_MEMORY | 0x20000, FALSE, false},
  };
  auto loop = MakeWave(16, {30000});
  for (auto& c : cases) {
    ASSERT_TRUE(PlaySoundA(Image(loop), NULL, SND_ASYNC | SND_MEMORY | SND_LOOP));
    // Where the previous case left its loop running, starting this one fades the old one out; that
    // overlap must be over before the call under test.
    null_audio_render(FADE + 5);
    EXPECT_EQ(c.expected, PlaySoundA(c.sound, NULL, c.flags)) << c.what;
    auto out = Left(null_audio_render(FADE + 5));
    // The last frame lies past both the fade and the three-sample clip, so it holds either the
    // loop's full level or silence. 30000 / 32768 is exact in a float, which allows the plain
    // comparison.
    bool bLoopStillSounds = out.back() == 30000 / 32768.0f;
    EXPECT_EQ(!c.bStopsCurrent, bLoopStillSounds) << c.what;
  }
}

TEST_F(PlaySound, DataChunkIsFoundAfterAnOddChunkAndCutToTheRiffSize) {
  // The LIST header is at 36, its three bytes at 44 to 46 and the pad at 47, so "data" starts at
  // 48. A search that skipped only the stated size would look at 47 and miss it.
  auto padded = MakeWave(16, {8000, 8000}, "odd");
  ASSERT_TRUE(PlaySoundA(Image(padded), NULL, SND_ASYNC | SND_MEMORY));
  auto out = Left(null_audio_render(4));
  EXPECT_EQ((std::vector<float>{8000 / 32768.0f, 8000 / 32768.0f, 0, 0}), out);

  // A data chunk claiming 10 samples in a RIFF image that holds 3.
  auto cut = MakeWave(16, {4000, 4000, 4000});
  // The low byte of the data size goes from 6 to 20, while the RIFF size still ends the image
  // after three samples.
  cut[40] = 20;
  ASSERT_TRUE(PlaySoundA(Image(cut), NULL, SND_ASYNC | SND_MEMORY));
  out = Left(null_audio_render(5));
  EXPECT_EQ((std::vector<float>{4000 / 32768.0f, 4000 / 32768.0f, 4000 / 32768.0f, 0, 0}), out);
}

TEST_F(PlaySound, NoDeviceDoesNothing) {
  null_audio_set_device(false);
  auto good = MakeWave(16, {8000});
  // Without a device the calls still report success, but no effect is recorded.
  EXPECT_TRUE(PlaySoundA(Image(good), NULL, SND_ASYNC | SND_MEMORY));
  EXPECT_TRUE(PlaySoundA(NULL, NULL, 0));
  EXPECT_TRUE(null_audio_effects().empty());
}

// A loop of whole sine periods resampled to 48 kHz: no jump at the seams, the level kept.
TEST_F(PlaySound, ResampledLoopJoinsWithoutAClick) {
  null_audio_set_rate(48000);
  // Five whole periods make 100 samples, so the loop ends where the sine begins again and a jump
  // could come only from the resampling.
  const int nPeriod = 20, nPeriods = 5;
  const double amp = 0.5;
  std::vector<int> samples;
  for (int i = 0; i < nPeriod * nPeriods; i++)
    samples.push_back((int)lround(amp * 32767 * sin(2 * M_PI * i / nPeriod)));
  auto wave = MakeWave(16, samples);
  ASSERT_TRUE(PlaySoundA(Image(wave), NULL, SND_ASYNC | SND_MEMORY | SND_LOOP));
  // One pass of 100 samples lasts about 217.7 frames at 48 kHz, so seams fall between output
  // frames; a quarter second covers about 55 passes.
  auto out = Left(null_audio_render(48000 / 4));
  // The steepest step of this sine at 48 kHz is 2 pi f / 48000 of its amplitude.
  double maxStep = amp * 2 * M_PI * (RATE / (double)nPeriod) / 48000 * 1.05;
  float peak = 0;
  for (size_t k = 1; k < out.size(); k++) {
    ASSERT_LE(fabs(out[k] - out[k - 1]), maxStep) << "frame " << k;
    peak = std::max(peak, fabsf(out[k]));
  }
  EXPECT_NEAR(amp, peak, 0.02);
}
}  // namespace
