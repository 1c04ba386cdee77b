// kroma7.mid: loads with the program's own reader, and is built as the player needs it.
#include <gtest/gtest.h>

#include <set>

#include "asset_files.h"
#include "assets_test_dirs.h"
#include "sound/MidiFile.h"

namespace {

std::string MusicPath() { return PlayDir() + "/kroma7.mid"; }

MidiFileData Load() {
  // The ASSERT macros need a void function, so a failed read is only recorded here and the calling
  // test goes on with whatever midi then holds.
  MidiFileData midi;
  EXPECT_TRUE(ReadMidi(MusicPath(), midi));
  return midi;
}

}  // namespace

TEST(AssetMusic, LoadsWithTheProgramsReader) {
  MidiSong song = {};
  LPCSTR error = LoadMidiFile(MusicPath().c_str(), &song);
  EXPECT_EQ(error, nullptr) << error;
  EXPECT_EQ(song.nFormat, 1);
  EXPECT_GE(song.nTracks, 4);
  EXPECT_GT(song.nDivision, 0);
  FreeTracks(&song);
}

TEST(AssetMusic, EveryTrackEndsWithEndOfTrackAndReadsTheSameToScanAndPlayer) {
  MidiFileData midi = Load();
  for (size_t t = 0; t < midi.tracks.size(); t++) {
    std::vector<MidiEvent> events;
    bool ended;
    size_t errorOffset = 0;
    EXPECT_TRUE(MidiWalk(midi.tracks[t], events, ended, errorOffset)) << "track " << t << " at " << errorOffset;
    EXPECT_TRUE(ended) << "track " << t;
    for (const MidiEvent& e : events) {
      if (e.status != 0xFF) continue;
      // the load-time scan reads a one-byte length for these types, the player a variable one
      bool varLenType = e.metaType <= 6 || e.metaType == 0x7F;
      // A variable length below 0x80 is one byte holding the length itself, so both readings
      // agree. From 0x80 on it takes a second byte, and the two readers would go on from different
      // places.
      if (!varLenType) { EXPECT_LT(e.data.size(), 0x80u) << "track " << t; }
      if (e.metaType == 0x51) { EXPECT_EQ(e.data.size(), 3u) << "track " << t; }
    }
  }
}

TEST(AssetMusic, TempoTrackThenInstrumentsWithProgramsAndDrumsOnChannelTen) {
  MidiFileData midi = Load();
  // Has to stop the test, because tracks[0] is read below without a further check.
  ASSERT_GE(midi.tracks.size(), 4u);
  std::vector<std::vector<MidiEvent>> tracks(midi.tracks.size());
  for (size_t t = 0; t < midi.tracks.size(); t++) {
    bool ended;
    size_t errorOffset;
    MidiWalk(midi.tracks[t], tracks[t], ended, errorOffset);
  }
  bool tempo = false;
  for (const MidiEvent& e : tracks[0]) {
    tempo = tempo || (e.status == 0xFF && e.metaType == 0x51);
    EXPECT_TRUE(e.status == 0xFF) << "the tempo track plays no notes";
  }
  EXPECT_TRUE(tempo);
  std::set<int> noteChannels, programChannels;
  for (size_t t = 1; t < tracks.size(); t++)
    for (const MidiEvent& e : tracks[t]) {
      // A note-on with velocity 0 is a note-off by the MIDI standard, so it doesn't make a channel
      // count as playing.
      if ((e.status & 0xF0) == 0x90 && e.data[1] > 0) noteChannels.insert(e.status & 0x0F);
      if ((e.status & 0xF0) == 0xC0) programChannels.insert(e.status & 0x0F);
    }
  EXPECT_GE(noteChannels.size(), 4u);
  EXPECT_TRUE(noteChannels.count(9)) << "drums on channel 10";
  // Channels are numbered from 0 here, so 9 is channel 10. It needs no program change because in
  // General MIDI the note number picks the drum.
  for (int c : noteChannels)
    if (c != 9) { EXPECT_TRUE(programChannels.count(c)) << "channel " << c + 1 << " has no program change"; }
}

TEST(AssetMusic, LastsOneToTwoMinutesWithAShortPauseBeforeTheRepeat) {
  MidiFileData midi = Load();
  double seconds = MidiSeconds(midi);
  EXPECT_GE(seconds, 60);
  EXPECT_LE(seconds, 120);
  // the gap between the last note-off and the latest End of Track, at the song's tempo
  uint32_t lastNote = 0, end = 0, tempo = 500000;
  for (const auto& bytes : midi.tracks) {
    std::vector<MidiEvent> events;
    bool ended;
    size_t errorOffset;
    MidiWalk(bytes, events, ended, errorOffset);
    for (const MidiEvent& e : events) {
      // Note-ons count too, since one with velocity 0 ends a note. The maximum runs over all
      // tracks.
      if ((e.status & 0xF0) == 0x80 || (e.status & 0xF0) == 0x90) lastNote = std::max(lastNote, e.tick);
      if (e.status == 0xFF && e.metaType == 0x2F) end = std::max(end, e.tick);
      // Three bytes, high byte first, give microseconds per quarter note: 07 A1 20 is 500000. With
      // several tempo events the last one met is used.
      if (e.status == 0xFF && e.metaType == 0x51) tempo = (e.data[0] << 16) | (e.data[1] << 8) | e.data[2];
    }
  }
  // With 480 ticks to the quarter note, a gap of 960 ticks at tempo 500000 is 960 * 500000 / 1e6 /
  // 480 = 1 second.
  double pause = double(end - lastNote) * tempo / 1e6 / midi.division;
  EXPECT_GE(pause, 0.5);
  EXPECT_LE(pause, 3.0);
}
