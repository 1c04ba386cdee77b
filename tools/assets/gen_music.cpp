// Composes kroma7.mid from its score: a tempo track and four instrument tracks (vibraphone
// melody, piano chords, round bass, soft drums on channel 10), format 1.
// Usage: gen_music SCOREFILE OUTFILE
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "asset_files.h"

namespace {

// Ticks in a quarter note, which is one beat here: half a beat is 240 ticks.
const int DIVISION = 480;

// Chords and melody both start at the section's first beat. The number of chord bars alone sets
// how far main moves on to the next section, so the melody should fill the same length.
struct Section {
  std::vector<std::vector<std::string>> chords;   // per bar: one or two chord names
  std::vector<std::pair<int, double>> melody;     // MIDI note (-1 rest), beats
};

struct Score {
  double tempo = 112;
  std::map<std::string, Section> sections;
  std::vector<std::string> form;
  double pause = 2;
};

// Middle C, C4, is 60. Bb3 gives 11 - 1 = 10 and 12 * (3 + 1) + 10 = 58. A bad name returns -2
// because -1 already means a rest.
int NoteNumber(const std::string& name) {
  static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  if (name.size() < 2 || !base.count(name[0])) return -2;
  size_t at = 1;
  int n = base.at(name[0]);
  if (name[at] == '#') n++, at++;
  if (name[at] == 'b') n--, at++;
  return 12 * (std::stoi(name.substr(at)) + 1) + n;
}

// Chord tones (MIDI notes around middle C) of names like C, Am, G7, Em.
std::vector<int> ChordTones(const std::string& name) {
  int root = NoteNumber(name.substr(0, 1) + "4");
  bool minor = name.find('m') != std::string::npos, seventh = name.find('7') != std::string::npos;
  std::vector<int> tones = {root, root + (minor ? 3 : 4), root + 7};
  if (seventh) tones.push_back(root + 10);
  // Tones above G4 drop one octave to keep the chord near middle C: Am is built as 69, 72, 76 and
  // becomes 57, 60, 64. The order is kept, so tones[0] is still the root, which main uses for the
  // bass.
  for (int& t : tones)
    if (t > 67) t -= 12;
  return tones;
}

bool ReadScore(const std::string& path, Score& score, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string line, current;
  int lineNo = 0;
  while (std::getline(in, line)) {
    lineNo++;
    if (line.find('#') != std::string::npos) line.resize(line.find('#'));
    std::istringstream words(line);
    std::string key, word;
    if (!(words >> key)) continue;
    if (key == "tempo") {
      words >> score.tempo;
    } else if (key == "pause") {
      words >> score.pause;
    } else if (key == "section") {
      words >> current;
      // Naming the section creates it even if no chords or melody follow, so the form may refer to
      // an empty one.
      score.sections[current];
    } else if (key == "form") {
      while (words >> word) score.form.push_back(word);
    } else if (key == "chords" && !current.empty()) {
      while (words >> word) {
        // Dots split a bar between chords: C.G7 gives two chords of two beats each.
        std::vector<std::string> bar;
        std::istringstream parts(word);
        std::string part;
        while (std::getline(parts, part, '.')) bar.push_back(part);
        score.sections[current].chords.push_back(bar);
      }
    } else if (key == "melody" && !current.empty()) {
      while (words >> word) {
        size_t colon = word.find(':');
        if (colon == std::string::npos) {
          error = path + ":" + std::to_string(lineNo) + ": note without length: " + word;
          return false;
        }
        // C4:1.5 is note 60 for one and a half beats, and r:1 is a rest of one beat.
        std::string name = word.substr(0, colon);
        int note = name == "r" ? -1 : NoteNumber(name);
        if (note == -2) {
          error = path + ":" + std::to_string(lineNo) + ": bad note " + name;
          return false;
        }
        score.sections[current].melody.push_back({note, std::stod(word.substr(colon + 1))});
      }
    } else {
      error = path + ":" + std::to_string(lineNo) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  // Checked after the whole file is read, so the form line may stand before the sections it names.
  // Main looks sections up with at(), which would throw on an unknown name.
  for (const std::string& name : score.form)
    if (!score.sections.count(name)) {
      error = "form names an unknown section: " + name;
      return false;
    }
  return true;
}

// Events at absolute ticks, turned into a track's bytes with running status left out.
struct TrackBuilder {
  // Events may be added in any order since Bytes sorts them. The sort looks at the first byte, so
  // no event may be empty.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> events;
  void Add(double beat, std::vector<uint8_t> bytes) {
    events.push_back({uint32_t(std::lround(beat * DIVISION)), bytes});
  }
  void Note(double beat, double beats, int channel, int note, int velocity) {
    Add(beat, {uint8_t(0x90 | channel), uint8_t(note), uint8_t(velocity)});
    // The note sounds for 92% of its length, leaving a gap before the next: one beat ends at tick
    // 442 of 480.
    Add(beat + beats * 0.92, {uint8_t(0x80 | channel), uint8_t(note), 0x40});
  }
  void Name(const std::string& text) {
    // The length is written as a single byte, so the name must be shorter than 128 characters.
    std::vector<uint8_t> b = {0xFF, 0x03, uint8_t(text.size())};
    b.insert(b.end(), text.begin(), text.end());
    Add(0, b);
  }
  // The stable sort keeps events of one tick in the order they were added, so instrument and
  // volume settings stay ahead of notes added later. endBeat must not lie before the last event,
  // because the unsigned difference would wrap.
  std::vector<uint8_t> Bytes(double endBeat) {
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
      // at one tick, note-offs before note-ons so a repeated note sounds again
      return a.first < b.first || (a.first == b.first && (a.second[0] & 0xF0) == 0x80 && (b.second[0] & 0xF0) != 0x80);
    });
    std::vector<uint8_t> out;
    uint32_t last = 0;
    // Writes a variable-length number: groups of 7 bits, collected lowest first and sent highest
    // first, with the top bit set on all but the last byte. 480 becomes 0x83 0x60, and 0 is still
    // one byte.
    auto varLen = [&](uint32_t v) {
      uint8_t tmp[5];
      int n = 0;
      do tmp[n++] = v & 0x7F; while ((v >>= 7) && n < 5);
      for (int i = n - 1; i >= 0; i--) out.push_back(uint8_t(tmp[i] | (i ? 0x80 : 0)));
    };
    for (const auto& e : events) {
      varLen(e.first - last);
      last = e.first;
      out.insert(out.end(), e.second.begin(), e.second.end());
    }
    varLen(uint32_t(std::lround(endBeat * DIVISION)) - last);
    out.insert(out.end(), {0xFF, 0x2F, 0x00});
    return out;
  }
};

// Channels and programs count from 0, so channel 9 is the drum channel 10. Controller 7 is volume
// and 10 is pan, where 64 is the centre and lower values lie to the left.
void Setup(TrackBuilder& t, const std::string& name, int channel, int program, int volume, int pan) {
  t.Name(name);
  t.Add(0, {uint8_t(0xC0 | channel), uint8_t(program)});
  t.Add(0, {uint8_t(0xB0 | channel), 7, uint8_t(volume)});
  t.Add(0, {uint8_t(0xB0 | channel), 10, uint8_t(pan)});
  t.Add(0, {uint8_t(0xB0 | channel), 91, 40});   // a little reverb
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s SCOREFILE OUTFILE\n", argv[0]);
    return 2;
  }
  Score score;
  std::string error;
  if (!ReadScore(argv[1], score, error)) {
    fprintf(stderr, "gen_music: %s\n", error.c_str());
    return 1;
  }
  TrackBuilder tempo, melody, chords, bass, drums;
  tempo.Name("Kroma");
  // Set Tempo takes microseconds per beat in three bytes, highest first: 112 beats a minute gives
  // 535,714, or 08 2C A2.
  uint32_t usPerBeat = uint32_t(std::lround(60e6 / score.tempo));
  // The denominator is stored as a power of two, so 2 means quarter notes.
  tempo.Add(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8});   // 4/4
  tempo.Add(0, {0xFF, 0x51, 0x03, uint8_t(usPerBeat >> 16), uint8_t(usPerBeat >> 8), uint8_t(usPerBeat)});
  Setup(melody, "Melody", 0, 11, 100, 64);    // vibraphone
  Setup(chords, "Chords", 1, 0, 70, 44);      // acoustic piano
  Setup(bass, "Bass", 2, 32, 96, 64);         // acoustic bass
  Setup(drums, "Drums", 9, 0, 64, 72);

  double beat = 0;
  for (const std::string& name : score.form) {
    const Section& s = score.sections.at(name);
    double at = beat;
    for (const auto& note : s.melody) {
      // Notes starting on a bar line are played at 94 instead of 86. This works on the absolute
      // beat because sections are whole bars long. A rest only moves the position on.
      if (note.first >= 0) melody.Note(at, note.second, 0, note.first, 86 + (std::fmod(at, 4.0) == 0 ? 8 : 0));
      at += note.second;
    }
    for (size_t bar = 0; bar < s.chords.size(); bar++) {
      double start = beat + 4.0 * bar;
      // Comparing addresses picks out the last entry of the form even when the same section was
      // played before. It depends on name being a reference into score.form, not a copy.
      bool last = &name == &score.form.back() && bar + 1 == s.chords.size();
      for (size_t half = 0; half < s.chords[bar].size(); half++) {
        double length = 4.0 / s.chords[bar].size(), from = start + half * length;
        std::vector<int> tones = ChordTones(s.chords[bar][half]);
        // The bass root lies two octaves below the chord root: C goes from 60 to 36.
        int root = tones[0] - 24;
        if (last) {
          for (int t : tones) chords.Note(from, 4, 1, t, 62);
          bass.Note(from, 4, 2, root, 92);
        } else {
          // piano on the off-beats, bass on the beat: root, then fifth
          for (double b = 0; b < length; b += 1)
            if (std::fmod(from + b - beat, 2.0) == 1.0 || length == 2)
              for (int t : tones) chords.Note(from + b + (length == 2 && b == 0 ? 0.5 : 0), 0.5, 1, t, 56);
          // A chord filling the bar has root and fifth for two beats each; a half-bar chord has
          // one beat each. The fifth is 7 semitones up.
          bass.Note(from, length == 2 ? 1 : 2, 2, root, 90);
          bass.Note(from + length / 2, length == 2 ? 1 : 2, 2, root + 7, 80);
        }
      }
      // soft drums: kick on 1 and 3, side stick on 2 and 4, closed hi-hat in eighths
      for (int e = 0; e < 8; e++) {
        double b = start + e * 0.5;
        // The final bar keeps only its first kick and hi-hat, so the held chord rings out alone.
        if (last && e > 0) break;
        if (e % 4 == 0) drums.Note(b, 0.25, 9, 36, 70);
        if (e % 4 == 2 && !last) drums.Note(b, 0.25, 9, 37, 48);
        drums.Note(b, 0.25, 9, 42, e % 2 ? 26 : 38);
      }
    }
    beat += 4.0 * s.chords.size();
  }
  // The pause is in beats and delays End of Track on every track, so the silence belongs to the
  // song's length.
  double end = beat + score.pause;
  MidiFileData midi;
  midi.format = 1;
  midi.division = DIVISION;
  // The tempo track must come first, because MidiSeconds follows the Set Tempo events of the first
  // track.
  for (TrackBuilder* t : {&tempo, &melody, &chords, &bass, &drums}) midi.tracks.push_back(t->Bytes(end));
  if (!WriteMidi(argv[2], midi)) {
    fprintf(stderr, "gen_music: cannot write %s\n", argv[2]);
    return 1;
  }
  printf("kroma7.mid: %.1f s, %zu tracks\n", MidiSeconds(midi), midi.tracks.size());
  return 0;
}
