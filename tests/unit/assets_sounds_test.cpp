// The clips: levels, soft ends, pitch on the pentatonic scale, seamless loops.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "asset_files.h"
#include "assets_test_dirs.h"

namespace {

// Decodes the numbered wave clips and measures their samples: peak level, silence at the ends,
// dominant pitch, and smoothness across the loop seam. The helpers are pure functions of one
// decoded clip, and each test picks the clip numbers its rule applies to. A clip that cannot be
// read is reported by number without stopping the loop over the others.
WaveClip Load(int n) {
  WaveClip clip;
  EXPECT_TRUE(ReadWave(AssetDir() + "/sound" + std::to_string(n) + ".wav", clip)) << n;
  return clip;
}

double Peak(const WaveClip& clip) {
  double peak = 0;
  for (double s : clip.samples) peak = std::fmax(peak, std::fabs(s));
  return peak;
}

// Frequency of the strongest component (Hann window, zero-padded FFT).
double DominantHz(const WaveClip& clip) {
  const size_t n = 16384;
  std::vector<std::complex<double>> a(n);
  size_t len = std::min(clip.samples.size(), n);
  // The window spans the clip's own length, not the padded one, so the samples taper to zero
  // before the padding starts and no step smears the spectrum.
  for (size_t i = 0; i < len; i++) a[i] = clip.samples[i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / len));
  // Reorders the samples by bit-reversed index, which the in-place butterflies below need to
  // deliver the spectrum in natural order. Swapping only when i < j keeps a pair from being
  // swapped back.
  for (size_t i = 1, j = 0; i < n; i++) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t size = 2; size <= n; size <<= 1) {
    std::complex<double> step = std::polar(1.0, -2 * M_PI / size);
    for (size_t start = 0; start < n; start += size) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < size / 2; k++, w *= step) {
        std::complex<double> u = a[start + k], v = a[start + k + size / 2] * w;
        a[start + k] = u + v;
        a[start + k + size / 2] = u - v;
      }
    }
  }
  // Bin 0 holds the constant offset and is left out. The upper half mirrors the lower for real
  // input, so the search stops at n / 2. At 22050 Hz one bin is about 1.35 Hz.
  size_t best = 1;
  for (size_t k = 1; k < n / 2; k++)
    if (std::abs(a[k]) > std::abs(a[best])) best = k;
  return best * double(clip.sampleRate) / n;
}

// Semitones from the nearest note of C major pentatonic.
double OffScale(double hz) {
  // The reference is middle C: 440 Hz gives 9 semitones, which is degree 9, so its distance is 0.
  double semis = 12 * std::log2(hz / 261.6256);
  double best = 12;
  for (int octave = -2; octave <= 4; octave++)
    for (int degree : {0, 2, 4, 7, 9}) best = std::fmin(best, std::fabs(semis - (12 * octave + degree)));
  return best;
}

// Largest second difference inside the clip, and the one across the seam from end to start.
void Curvature(const std::vector<double>& s, double& inside, double& seam) {
  size_t n = s.size();
  inside = 0;
  for (size_t i = 1; i + 1 < n; i++) inside = std::fmax(inside, std::fabs(s[i + 1] - 2 * s[i] + s[i - 1]));
  // Two triples straddle the seam: the last two samples with the first, and the last with the
  // first two. The clip needs at least two samples.
  seam = std::fmax(std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]), std::fabs(s[1] - 2 * s[0] + s[n - 1]));
}

}  // namespace

TEST(AssetSounds, EveryClipPeaksBelowMinusOneDecibel) {
  for (int n = 1; n <= 38; n++) {
    double peak = Peak(Load(n));
    // A limit of -1 dB is a peak of about 0.891 of full scale.
    EXPECT_LT(20 * std::log10(peak), -1.0) << "sound " << n;
    EXPECT_GT(peak, 0.2) << "sound " << n << " is nearly silent";
  }
}

TEST(AssetSounds, OneShotClipsStartAndEndInSilence) {
  for (int n : {1, 2, 3, 4, 5, 12, 20, 27, 34, 37, 38}) {
    WaveClip clip = Load(n);
    double quantum = clip.bitsPerSample == 8 ? 1.5 / 127 : 2.0 / 32767;
    EXPECT_LE(std::fabs(clip.samples.front()), quantum) << "sound " << n;
    EXPECT_LE(std::fabs(clip.samples.back()), quantum) << "sound " << n;
  }
}

TEST(AssetSounds, FillSoundsArePitchedOnThePentatonicScaleAndAllDifferent) {
  std::vector<std::vector<double>> seen;
  for (int n = 1; n <= 34; n++) {
    WaveClip clip = Load(n);
    double hz = DominantHz(clip);
    EXPECT_GT(hz, 150) << "sound " << n;
    EXPECT_LT(hz, 3000) << "sound " << n;
    EXPECT_LT(OffScale(hz), 0.35) << "sound " << n << " at " << hz << " Hz";
    for (const auto& other : seen) EXPECT_NE(other, clip.samples) << "sound " << n;
    seen.push_back(clip.samples);
  }
}

TEST(AssetSounds, LoopClipsJoinTheirEndToTheirStartWithoutAClick) {
  for (int n : {35, 36}) {
    WaveClip clip = Load(n);
    double inside, seam;
    Curvature(clip.samples, inside, seam);
    EXPECT_LE(seam, inside * 1.1 + 2.0 / 32767) << "sound " << n;
    // a clip faded to silence at both ends joins quietly too, but pulses when looped
    auto rms = [&](size_t from, size_t count) {
      double sum = 0;
      for (size_t i = from; i < from + count; i++) sum += clip.samples[i] * clip.samples[i];
      return std::sqrt(sum / count);
    };
    double whole = rms(0, clip.samples.size());
    // Fifty samples are about 2.3 ms at 22050 Hz.
    EXPECT_GT(rms(0, 50), whole / 4) << "sound " << n;
    EXPECT_GT(rms(clip.samples.size() - 50, 50), whole / 4) << "sound " << n;
  }
}
