// The play-time decoding: the step, the carried waits, tempo changes, track order, and the end
// of the data, with the channel messages recorded per timer callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "midi_bytes.h"
#include "sound/MidiPlayer.h"

namespace {

struct Sent {
  int nCallback;
  DWORD dwMessage;
  bool operator==(const Sent& other) const { return nCallback == other.nCallback && dwMessage == other.dwMessage; }
};

std::ostream& operator<<(std::ostream& out, const Sent& s) {
  return out << "{callback " << s.nCallback << ", 0x" << std::hex << s.dwMessage << std::dec << "}";
}

std::vector<Sent> sent;
int nCallback;
HMIDIOUT hDeviceSeen;

void Record(HMIDIOUT hDevice, DWORD dwMessage) {
  hDeviceSeen = hDevice;
  sent.push_back({nCallback, dwMessage});
}

// A delta-time as a variable-length quantity.
std::string Delta(DWORD dwTicks) {
  std::string s(1, char(dwTicks & 0x7F));
  while (dwTicks >>= 7) s.insert(s.begin(), char(0x80 | (dwTicks & 0x7F)));
  return s;
}

std::string NoteOn(int key) {
  return B({0x90, key, 0x40});
}

std::string Tempo(DWORD dwTempo) {
  return B({0xFF, 0x51, 0x03, int(dwTempo >> 16 & 0xFF), int(dwTempo >> 8 & 0xFF), int(dwTempo & 0xFF)});
}

const std::string kEndOfTrack = B({0xFF, 0x2F, 0x00});

DWORD NoteOnMessage(int key) {
  return 0x90 | key << 8 | 0x40 << 16;
}

// A song held in exactly sized buffers, so that a read past a track's end is one past its data.
class Song {
 public:
  Song(std::initializer_list<std::string> tracks, SHORT nDivision = 500) {
    for (const std::string& t : tracks) data_.emplace_back(t.begin(), t.end());
    tracks_.resize(data_.size());
    for (size_t i = 0; i < data_.size(); i++) {
      tracks_[i].dwLength = (DWORD)data_[i].size();
      tracks_[i].lpData = data_[i].data();
    }
    player_.hDevice = (HMIDIOUT)(uintptr_t)0x77;
    player_.uTimerPeriod = 1;
    player_.song.nFormat = 1;
    player_.song.nTracks = (SHORT)tracks_.size();
    player_.song.nDivision = nDivision;
    player_.song.lpTracks = tracks_.data();
    RewindSong(&player_);
    sent.clear();
    nCallback = 0;
  }

  // Runs callbacks until every track has ended or the limit is reached; returns the index of
  // the callback in which the song ended, or -1.
  int Play(int nLimit) {
    for (; nCallback < nLimit; nCallback++)
      if (AdvanceMidiTracks(&player_, Record) == 0) return nCallback++;
    return -1;
  }

  CMidiPlayer* Player() { return &player_; }
  MidiTrack& TrackAt(int i) { return tracks_[i]; }

 private:
  std::vector<std::vector<BYTE>> data_;
  std::vector<MidiTrack> tracks_;
  CMidiPlayer player_ = {};
};

TEST(MidiSequencer, OneTickPerCallbackAtDivision500AndTheDefaultTempo) {
  Song song({Delta(0) + NoteOn(60) + Delta(250) + NoteOn(61) + Delta(1) + NoteOn(62) + Delta(749) + NoteOn(63) +
             Delta(0) + kEndOfTrack});
  EXPECT_DOUBLE_EQ(MidiStep(song.Player()), 1.0);
  EXPECT_EQ(song.Play(5000), 1000);
  std::vector<Sent> expected = {{0, NoteOnMessage(60)}, {250, NoteOnMessage(61)}, {251, NoteOnMessage(62)},
                                {1000, NoteOnMessage(63)}};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(hDeviceSeen, (HMIDIOUT)(uintptr_t)0x77);
}

// Step 0.96: a tick of T is due in callback ceil(T / 0.96), except that a wait that should reach
// exactly 0 after 100 inexact subtractions stays a hair above it and goes one callback later
// (tick 96). The remainders are carried, so a late note does not delay the ones after it.
TEST(MidiSequencer, Division480GivesAStepOf096WithCarriedRemainders) {
  Song song({Delta(96) + NoteOn(60) + Delta(385) + NoteOn(61) + Delta(519) + NoteOn(62) + Delta(0) + kEndOfTrack},
            480);
  EXPECT_DOUBLE_EQ(MidiStep(song.Player()), 0.96);
  song.Play(2000);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].nCallback, 101);   // tick 96 = 100 steps
  EXPECT_EQ(sent[1].nCallback, 502);   // tick 481 = 501.04 steps
  EXPECT_EQ(sent[2].nCallback, 1042);  // tick 1000 = 1041.67 steps
}

// A rest of minutes: the wait must not drift from the ideal ceil(T / step). In single precision
// this note came 83 callbacks early.
TEST(MidiSequencer, LongRestEndsOnTime) {
  Song song({Delta(99000) + NoteOn(60) + Delta(0) + kEndOfTrack}, 480);
  song.Play(200000);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].nCallback, 103125);  // 99000 / 0.96 = 103125 exactly
}

TEST(MidiSequencer, TempoChangeCountsForLaterTracksInTheSameCallback) {
  // Track 1 halves the tempo at tick 100; track 0 has already moved on in that callback with the
  // old step, track 2 uses the new one.
  Song song({Delta(301) + NoteOn(60) + Delta(0) + kEndOfTrack,
             Delta(100) + Tempo(250000) + Delta(50) + NoteOn(61) + Delta(0) + kEndOfTrack,
             Delta(301) + NoteOn(62) + Delta(0) + kEndOfTrack});
  song.Play(1000);
  std::vector<Sent> expected = {{125, NoteOnMessage(61)}, {200, NoteOnMessage(62)}, {201, NoteOnMessage(60)}};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(song.Player()->song.dwTempo, 250000u);
  EXPECT_DOUBLE_EQ(MidiStep(song.Player()), 2.0);
}

// A Set Tempo of 0 would make the step endless (the whole song in one callback): the tempo in
// force stays, the default one or the one set before.
TEST(MidiSequencer, TempoZeroKeepsTheTempoInForce) {
  struct Case {
    const char* what;
    std::string data;
    DWORD dwTempo;
    int nNoteCallback;
  } cases[] = {
      {"at the start", Delta(0) + Tempo(0) + Delta(250) + NoteOn(60) + Delta(0) + kEndOfTrack, 500000, 250},
      {"after a change", Delta(0) + Tempo(250000) + Delta(100) + Tempo(0) + Delta(150) + NoteOn(60) + Delta(0) +
                             kEndOfTrack, 250000, 125},
  };
  for (const Case& c : cases) {
    Song song({c.data});
    EXPECT_GT(song.Play(1000), 0) << c.what;
    EXPECT_EQ(song.Player()->song.dwTempo, c.dwTempo) << c.what;
    std::vector<Sent> expected = {{c.nNoteCallback, NoteOnMessage(60)}};
    EXPECT_EQ(sent, expected) << c.what;
  }
}

TEST(MidiSequencer, SameTickSendsInTrackOrderThenFileOrder) {
  Song song({Delta(10) + NoteOn(70) + Delta(0) + NoteOn(71) + Delta(0) + kEndOfTrack,
             Delta(10) + NoteOn(72) + Delta(0) + kEndOfTrack, Delta(10) + NoteOn(73) + Delta(0) + kEndOfTrack});
  song.Play(100);
  std::vector<Sent> expected = {{10, NoteOnMessage(70)}, {10, NoteOnMessage(71)}, {10, NoteOnMessage(72)},
                                {10, NoteOnMessage(73)}};
  EXPECT_EQ(sent, expected);
}

TEST(MidiSequencer, ChannelMessagesAreSentUnchangedAndNothingElse) {
  Song song({Delta(0) + B({0xF0, 0x03, 0x7E, 0x7F, 0xF7}) + Delta(0) + B({0xFF, 0x01, 0x02, 'h', 'i'}) +
             Delta(0) + B({0xFF, 0x21, 0x01, 0x00}) + Delta(0) + B({0xF7, 0x01, 0x42}) +  // nothing sent
             Delta(0) + B({0x91, 0x3C, 0x00}) + Delta(0) + B({0x3E, 0x10}) +           // velocity 0, running
             Delta(0) + B({0xC2, 0x05}) + Delta(0) + B({0x06}) +                       // program changes
             Delta(0) + B({0xD3, 0x40}) + Delta(0) + B({0xE4, 0x00, 0x40}) + Delta(0) + B({0xB5, 0x07, 0x64}) +
             Delta(0) + B({0xA6, 0x3C, 0x20}) + Delta(0) + kEndOfTrack});
  EXPECT_EQ(song.Play(10), 0);
  std::vector<DWORD> messages;
  for (const Sent& s : sent) messages.push_back(s.dwMessage);
  std::vector<DWORD> expected = {0x00003C91, 0x00103E91, 0x000005C2, 0x000006C2,
                                 0x000040D3, 0x004000E4, 0x006407B5, 0x00203CA6};
  EXPECT_EQ(messages, expected);
}

TEST(MidiSequencer, SongEndsInTheCallbackOfTheLatestEndOfTrack) {
  Song song({Delta(10) + kEndOfTrack, Delta(5) + NoteOn(60) + Delta(15) + kEndOfTrack});
  EXPECT_EQ(song.Play(100), 20);
  EXPECT_TRUE(song.TrackAt(0).bEnded);
  EXPECT_TRUE(song.TrackAt(1).bEnded);
}

TEST(MidiSequencer, SongWithoutTracksEndsInItsFirstCallback) {
  Song song({});
  EXPECT_EQ(song.Play(10), 0);
}

TEST(MidiSequencer, DivisionZeroSendsOnlyTickZeroAndNeverEnds) {
  Song song({Delta(0) + NoteOn(60) + Delta(1) + NoteOn(61) + Delta(0) + kEndOfTrack}, 0);
  EXPECT_EQ(MidiStep(song.Player()), 0.0);
  EXPECT_EQ(song.Play(2000), -1);
  std::vector<Sent> expected = {{0, NoteOnMessage(60)}};
  EXPECT_EQ(sent, expected);
}

TEST(MidiSequencer, RewindStartsAgainFromTickZeroWithTheDefaultTempo) {
  Song song({Delta(0) + Tempo(250000) + Delta(4) + NoteOn(60) + Delta(0) + kEndOfTrack});
  song.Play(100);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].nCallback, 2);
  RewindSong(song.Player());
  EXPECT_EQ(song.Player()->song.dwTempo, 500000u);
  EXPECT_EQ(song.TrackAt(0).lpCursor, song.TrackAt(0).lpData);
  EXPECT_FALSE(song.TrackAt(0).bStarted);
  EXPECT_FALSE(song.TrackAt(0).bEnded);
  EXPECT_EQ(song.TrackAt(0).dWait, 0.0);
}

// Set Tempo events that the load-time scan accepts but the player reads as three bytes whatever
// their length: the player stops at the end of the data and ends the track there.
TEST(MidiSequencer, TrackThatWouldRunPastItsDataEndsThere) {
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      // The player reads three tempo bytes whatever the length says.
      {"Set Tempo of length 0 before an End of Track without its length", Delta(0) + B({0xFF, 0x51, 0x00}) +
                                                                         Delta(0) + B({0xFF, 0x2F})},
      {"Set Tempo of length 1", Delta(0) + B({0xFF, 0x51, 0x01, 0x10}) + Delta(0) + B({0xFF, 0x2F})},
  };
  for (const Case& c : cases) {
    Song song({c.data});
    ASSERT_EQ(ScanTrack(&song.TrackAt(0), 0), nullptr) << c.what;
    EXPECT_GE(song.Play(1000), 0) << c.what;
    const MidiTrack& track = song.TrackAt(0);
    EXPECT_TRUE(track.bEnded) << c.what;
    EXPECT_LE(track.lpCursor, track.lpData + track.dwLength) << c.what;
    EXPECT_TRUE(sent.empty()) << c.what;
  }
}

TEST(MidiSequencer, PlayTimeReadersFollowTheTopBit) {
  Song song({B({0x83, 0xFF, 0xFF, 0xFF, 0x7F, 0x2A})});
  MidiTrack& track = song.TrackAt(0);
  EXPECT_EQ(NextTrackVarLen(&track), 0x3FFFFFFFu);
  EXPECT_EQ(NextTrackByte(&track), 0x2Au);
  EXPECT_FALSE(track.bEnded);
  EXPECT_EQ(NextTrackByte(&track), 0u);
  EXPECT_TRUE(track.bEnded);
  EXPECT_EQ(track.lpCursor, track.lpData + track.dwLength);
}

// Every public test file the reader accepts plays to its end and sends channel messages only.
TEST(MidiSequencer, PublicTestFilesPlayToTheirEnd) {
  const char* files[] = {"jazz-test-2-tracks-type-1.mid", "jazz-test-c-major-scale.mid",
                         "jazz-test-corrupt-file-extra-byte.mid", "jazz-test-empty.mid",
                         "jazz-test-running-status-metaevent.mid", "jazz-test-running-status-sysex.mid",
                         "jazz-test-smpte-offset.mid", "jazz-test-track-length.mid", "jazz-test-vlq-4-byte.mid",
                         "made-device-name-201.mid", "midly-Beethoven.rmi", "midly-Levels.mid"};
  for (const char* file : files) {
    CMidiPlayer player = {};
    ASSERT_EQ(LoadMidiFile(FixturePath("midi", file).c_str(), &player.song), nullptr) << file;
    player.uTimerPeriod = 1;
    RewindSong(&player);
    sent.clear();
    int nCallbacks = 0;
    while (AdvanceMidiTracks(&player, Record) > 0 && nCallbacks < 1000000) nCallbacks++;
    EXPECT_LT(nCallbacks, 1000000) << file << " did not end";
    for (const Sent& s : sent) {
      BYTE bStatus = (BYTE)s.dwMessage;
      EXPECT_TRUE(bStatus >= 0x80 && bStatus < 0xF0) << file << ": " << s;
    }
    for (int i = 0; i < player.song.nTracks; i++) {
      const MidiTrack& track = player.song.lpTracks[i];
      EXPECT_LE(track.lpCursor, track.lpData + track.dwLength) << file << " track " << i;
    }
    FreeTracks(&player.song);
  }
}

}  // namespace
