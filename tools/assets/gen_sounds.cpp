// Synthesises the 38 sound clips (22,050 Hz mono PCM): 1-34 short pitched fill sounds from
// one major pentatonic scale, 35 and 36 seamless loops of whole periods, 37 a soft downward
// whoosh, 38 a wooden tick.  Usage: gen_sounds OUTDIR
#include <cmath>
#include <cstdio>
#include <vector>

#include "asset_files.h"

namespace {

const double RATE = 22050;
const double PEAK = 0.85;   // -1.4 dBFS

enum Timbre { MARIMBA, XYLOPHONE, GLOCKENSPIEL, BELL, BUBBLE, BOING, TIMBRE_COUNT };

// Notes of C major pentatonic, C4 upwards.
double Pentatonic(int step) {
  const int semis[5] = {0, 2, 4, 7, 9};
  int octave = step / 5, degree = step % 5;
  return 261.6256 * std::pow(2.0, octave + semis[degree] / 12.0);
}

double Attack(double t, double length) { return t >= length ? 1 : 0.5 - 0.5 * std::cos(M_PI * t / length); }

// One struck note of the timbre at frequency f, t seconds after its start.
double Note(Timbre timbre, double f, double t) {
  double a = Attack(t, 0.006);
  switch (timbre) {
    case MARIMBA:
      return a * (std::sin(2 * M_PI * f * t) * std::exp(-t / 0.16) +
                  0.35 * std::sin(2 * M_PI * 3.9 * f * t) * std::exp(-t / 0.03));
    case XYLOPHONE:
      return a * (std::sin(2 * M_PI * f * t) * std::exp(-t / 0.12) +
                  0.3 * std::sin(2 * M_PI * 3 * f * t) * std::exp(-t / 0.05) +
                  0.12 * std::sin(2 * M_PI * 6.27 * f * t) * std::exp(-t / 0.02));
    case GLOCKENSPIEL:
      return a * (std::sin(2 * M_PI * f * t) * std::exp(-t / 0.35) +
                  0.25 * std::sin(2 * M_PI * 2.76 * f * t) * std::exp(-t / 0.12) +
                  0.1 * std::sin(2 * M_PI * 5.4 * f * t) * std::exp(-t / 0.05));
    case BELL: {
      double index = 1.8 * std::exp(-t / 0.15);
      return a * std::sin(2 * M_PI * f * t + index * std::sin(2 * M_PI * 1.4 * f * t)) * std::exp(-t / 0.28);
    }
    case BUBBLE: {
      // pitch rising from a fifth below onto the note in the first 60 ms: a round "bloop"
      double phase = 2 * M_PI * f * (t - (1.0 / 3) * 0.02 * (1 - std::exp(-t / 0.02)));
      return Attack(t, 0.01) * std::sin(phase) * std::exp(-t / 0.09);
    }
    case BOING: {
      // a springy wobble of the pitch (6% at first) that settles onto the note
      double phase = 2 * M_PI * f * t + 0.06 * f / 11 * std::exp(-t / 0.12) * std::sin(2 * M_PI * 11 * t);
      return Attack(t, 0.008) * (std::sin(phase) + 0.2 * std::sin(2 * phase)) * std::exp(-t / 0.2);
    }
    default:
      return 0;
  }
}

struct Figure {
  Timbre timbre;
  std::vector<int> steps;   // pentatonic steps from C4
  double gap;               // seconds between the notes
};

// Fades the first and last milliseconds to silence and scales the peak to PEAK.
void Finish(std::vector<double>& s, double fadeIn, double fadeOut, double peak = PEAK) {
  size_t in = size_t(fadeIn * RATE), out = size_t(fadeOut * RATE);
  for (size_t i = 0; i < in && i < s.size(); i++) s[i] *= 0.5 - 0.5 * std::cos(M_PI * i / in);
  for (size_t i = 0; i < out && i < s.size(); i++) s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(M_PI * i / out);
  double top = 0;
  for (double v : s) top = std::fmax(top, std::fabs(v));
  if (top > 0)
    for (double& v : s) v *= peak / top;
}

std::vector<double> FillSound(const Figure& fig, double seconds) {
  std::vector<double> s(size_t(std::lround(seconds * RATE)), 0.0);
  for (size_t n = 0; n < fig.steps.size(); n++) {
    double start = n * fig.gap, f = Pentatonic(fig.steps[n]);
    double level = 1 - 0.12 * n;
    for (size_t i = size_t(start * RATE); i < s.size(); i++) s[i] += level * Note(fig.timbre, f, i / RATE - start);
  }
  Finish(s, 0.002, 0.02);
  return s;
}

// Sum of sine partials, each a whole number of cycles in the clip, under a tremolo of a whole
// number of cycles too, so the clip's end runs straight into its start.
std::vector<double> Loop(size_t length, const std::vector<std::pair<int, double>>& partials, int tremoloCycles,
                         double depth, double peak) {
  std::vector<double> s(length);
  for (size_t i = 0; i < length; i++) {
    double x = double(i) / length, v = 0;
    for (const auto& p : partials) v += p.second * std::sin(2 * M_PI * p.first * x);
    s[i] = v * (1 - depth / 2 + depth / 2 * std::cos(2 * M_PI * tremoloCycles * x));
  }
  double top = 0;
  for (double v : s) top = std::fmax(top, std::fabs(v));
  for (double& v : s) v *= peak / top;
  return s;
}

std::vector<double> Whoosh() {
  std::vector<double> s(9018);
  double phase[3] = {0, 0, 0}, low = 0, lower = 0;
  unsigned noise = 12345;
  for (size_t i = 0; i < s.size(); i++) {
    double t = i / RATE, x = t / 0.409;
    double f = 1100 * std::pow(180.0 / 1100, x);   // sliding down
    const double detune[3] = {1, 1.5, 2.01};
    double v = 0;
    for (int k = 0; k < 3; k++) {
      phase[k] += 2 * M_PI * f * detune[k] / RATE;
      v += std::sin(phase[k]) / (k + 1);
    }
    noise = noise * 1664525u + 1013904223u;
    double white = (noise >> 8) / double(1 << 24) - 0.5;
    // noise through two low-pass stages whose corner falls with the sweep: a soft, dark air
    double cutoff = 0.015 + 0.09 * (1 - x);
    low += cutoff * (white - low);
    lower += cutoff * (low - lower);
    double envelope = std::sin(M_PI * std::pow(x, 0.6));
    s[i] = envelope * (0.7 * v + 3.0 * lower);
  }
  Finish(s, 0.03, 0.04, 0.7);
  return s;
}

std::vector<double> WoodTick() {
  std::vector<double> s(2315);
  for (size_t i = 0; i < s.size(); i++) {
    double t = i / RATE;
    s[i] = Attack(t, 0.0015) * (std::sin(2 * M_PI * 1250 * t) * std::exp(-t / 0.012) +
                                0.5 * std::sin(2 * M_PI * 2610 * t) * std::exp(-t / 0.006) +
                                0.35 * std::sin(2 * M_PI * 640 * t) * std::exp(-t / 0.02));
  }
  Finish(s, 0.001, 0.03, 0.5);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  // Figures of one to three notes; every timbre gets rising, falling and single-note figures.
  const std::vector<std::vector<int>> shapes = {
      {7}, {5, 7}, {9, 7}, {5, 7, 9}, {10, 8}, {6, 8, 10}, {8}, {7, 9, 12}, {11, 9}, {5, 9},
      {12}, {8, 7, 5}, {6, 9}, {10}, {7, 10, 12}, {9, 6}, {8, 10}, {11}, {12, 10, 7}, {5, 6, 7},
      {9}, {6, 7, 9}, {10, 12}, {7, 5}, {8, 9, 10}, {11, 12}, {6}, {12, 9}, {7, 8}, {10, 9, 8},
      {5}, {9, 10, 11}, {8, 6}, {7, 9}};
  bool ok = true;
  for (int n = 1; n <= 34; n++) {
    Figure fig{Timbre((n - 1) % TIMBRE_COUNT), shapes[n - 1], n % 3 == 0 ? 0.07 : 0.09};
    if (fig.timbre == BUBBLE || fig.timbre == BOING)   // these timbres sound best a little lower
      for (int& step : fig.steps) step -= 2;
    // 1-4 are 16-bit clips of 0.45 s; 5-34 8-bit clips between 0.42 and 0.465 s
    double seconds = n <= 4 ? 0.45 : 0.42 + 0.045 * ((n * 7) % 30) / 29.0;
    ok = ok && WriteWave(dir + "/sound" + std::to_string(n) + ".wav", n <= 4 ? 16 : 8, FillSound(fig, seconds));
  }
  // 35: a shimmer of C5, E5, G5 and C6 fluttering 20 times a second; 36: a lower, rounder E4, G4, E5
  ok = ok && WriteWave(dir + "/sound35.wav", 16, Loop(1103, {{26, 1}, {33, 0.6}, {39, 0.45}, {52, 0.2}}, 1, 0.5, 0.45));
  ok = ok && WriteWave(dir + "/sound36.wav", 16, Loop(1080, {{16, 1}, {19, 0.6}, {32, 0.35}}, 1, 0.4, 0.45));
  ok = ok && WriteWave(dir + "/sound37.wav", 16, Whoosh());
  ok = ok && WriteWave(dir + "/sound38.wav", 16, WoodTick());
  if (!ok) fprintf(stderr, "gen_sounds: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
