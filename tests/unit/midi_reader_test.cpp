// The MIDI file reader: header checks in their order, the track scan and its texts, the
// bounded readers, and the public test files.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "midi_bytes.h"
#include "sound/MidiFile.h"
#include "work_folder.h"

namespace {

// Builds small Standard MIDI Files byte by byte, feeds them to the reader and compares the text it
// returns, where null from the reader becomes an empty string and means success. Header, Track and
// RiffWrap put a file together, Load writes it to song.mid and reads it back, and LoadAndFree does
// the same for cases where the text alone matters. Scan goes round the file and hands one track's
// bytes straight to ScanTrack, so that offsets and tick sums can be checked without a header. The
// tests that write song.mid create a WorkFolder first, since the name is relative.
typedef std::vector<BYTE> Bytes;

// The high byte comes first, as MIDI files store numbers. The braces list four characters, so zero
// bytes stay in the string: Be32(6) is 00 00 00 06, with length 4.
std::string Be32(uint32_t v) {
  return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Be16(uint16_t v) {
  return std::string{char(v >> 8), char(v)};
}

// A length above 6 adds that many zero bytes, so the header is as long as it claims: length 8
// gives 4 + 4 + 6 + 2 = 16 bytes. A length below 6 would change the length field alone and still
// write all three numbers.
std::string Header(uint16_t format, uint16_t tracks, uint16_t division, uint32_t length = 6) {
  return "MThd" + Be32(length) + Be16(format) + Be16(tracks) + Be16(division) +
         std::string(length > 6 ? length - 6 : 0, '\0');
}

// The length is taken from the data, so a chunk made here is consistent. Cases with a wrong or cut
// length write MTrk and the number themselves.
std::string Track(const std::string& data) {
  return "MTrk" + Be32((uint32_t)data.size()) + data;
}

// The leading 00 is the delta-time. Tests that want another wait before End of Track write their
// own delta-time and append kEnd.substr(1).
const std::string kEnd = B({0x00, 0xFF, 0x2F, 0x00});
// Key 0x3C goes on at tick 0 and off 0x60 ticks later, and End of Track follows at once, so the
// track totals 0x60 ticks. It is built from kEnd and has to stay below it, because constants in
// one file are initialized in order.
const std::string kNoteTrack = B({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00}) + kEnd;

// Puts 20 bytes before the song. Both size fields are zero, so a load that succeeds shows that the
// reader does not depend on them. The explicit length 4 is needed because a string made from a
// plain literal would stop at its first zero byte and come out empty.
std::string RiffWrap(const std::string& smf) {
  return "RIFF" + std::string("\x00\x00\x00\x00", 4) + "RMID" + "data" + std::string("\x00\x00\x00\x00", 4) + smf;
}

// Loads the bytes from a file of the working folder; returns the reader's text or "".
std::string Load(const std::string& bytes, MidiSong* lpSong) {
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before LoadMidiFile opens it. Binary mode keeps 0x0A bytes from being
  // translated on systems that do so.
  std::ofstream("song.mid", std::ios::binary) << bytes;
  LPCSTR lpszText = LoadMidiFile("song.mid", lpSong);
  return lpszText ? lpszText : "";
}

// FreeTracks runs after failures too, which is harmless because it does nothing for a song without
// a table.
std::string LoadAndFree(const std::string& bytes) {
  MidiSong song = {};
  std::string text = Load(bytes, &song);
  FreeTracks(&song);
  return text;
}

// Several cases break two rules at once to fix the order of the checks: division 0xE728 has its
// top bit set and stands beside format 3, and the time code text wins. Format 0 needs exactly one
// track, so both 0 and 2 are inconsistent. A track count of 0x8000 is negative as a signed 16-bit
// number and ends in the allocation text. With two RIFF wrappers one is skipped, and the second is
// then found where MThd should be.
TEST(LoadMidiFile, HeaderAndChunkFailuresInTheirOrder) {
  WorkFolder folder;
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
  } cases[] = {
      {"shorter than a header", "MThd" + Be32(6), "Error encountered when reading the MIDI file header."},
      {"empty file", "", "Error encountered when reading the MIDI file header."},
      {"RIFF without a header after it", "RIFF" + std::string(20, '\0'), "Error encountered when reading the MIDI file header."},
      {"two RIFF wrappers", RiffWrap(RiffWrap(Header(0, 1, 96) + Track(kEnd))), "Error encountered when reading the MIDI header chunk."},
      {"not MThd", "MTrk" + Be32(6) + Be16(0) + Be16(1) + Be16(96) + Track(kEnd), "Error encountered when reading the MIDI header chunk."},
      {"header length 8", Header(0, 1, 96, 8) + Track(kEnd), "Error encountered when reading the MIDI header chunk."},
      {"SMPTE before a bad format", Header(3, 1, 0xE728) + Track(kEnd), "The SMPTE time codes used in this file are not supported by this program."},
      {"format 3", Header(3, 1, 96) + Track(kEnd), "Error due to inconsistent information in MIDI header chunk."},
      {"format -1", Header(0xFFFF, 1, 96) + Track(kEnd), "Error due to inconsistent information in MIDI header chunk."},
      {"format 0 with two tracks", Header(0, 2, 96) + Track(kEnd) + Track(kEnd), "Error due to inconsistent information in MIDI header chunk."},
      {"format 0 with no track", Header(0, 0, 96), "Error due to inconsistent information in MIDI header chunk."},
      {"format 2", Header(2, 1, 96) + Track(kEnd), "The format of this MIDI file is not supported by this program."},
      {"negative track count", Header(1, 0x8000, 96), "Error encountered when allocating memory for this file."},
      {"a chunk of another kind first", Header(1, 1, 96) + "XFIH" + Be32(4) + "abcd" + Track(kEnd), "Error encountered when reading track chunk."},
      {"chunk header cut short", Header(1, 1, 96) + "MTr", "Error encountered when reading track chunk."},
      {"track data cut short", Header(1, 1, 96) + "MTrk" + Be32(40) + kEnd, "Error encountered when reading track chunk."},
      {"fewer tracks than declared", Header(1, 3, 96) + Track(kEnd) + Track(kEnd), "Error encountered when reading track chunk."},
      {"velocity missing", Header(0, 1, 96) + Track(B({0x00, 0x90, 0x3C})),
       "Error encountered in file: Track 0 Offset 3: Message second data byte problem."},
      {"second track broken", Header(1, 2, 96) + Track(kEnd) + Track(B({0x00, 0x90, 0x3C, 0x40})),
       "Error encountered in file: Track 1 Offset 4: Delta-time problem."},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadAndFree(c.bytes), c.text) << c.what;
}

// An empty name gives the same text as a missing file. The table pointer stays null, so there is
// nothing to free.
TEST(LoadMidiFile, MissingFileCannotBeLoaded) {
  WorkFolder folder;
  MidiSong song = {};
  EXPECT_STREQ(LoadMidiFile("no-such-song.mid", &song), "File cannot be loaded for reading.");
  EXPECT_STREQ(LoadMidiFile("", &song), "File cannot be loaded for reading.");
  EXPECT_EQ(song.lpTracks, nullptr);
}

TEST(LoadMidiFile, ValidSongHoldsTheTrackBytesAndZeroedPlayState) {
  WorkFolder folder;
  // The tempo bytes 07 A1 20 are 500000. The delta-time 83 60 is 3 * 128 + 96 = 480 ticks, the
  // 0x1E0 expected below, and it replaces the zero delta-time that substr(1) cuts from kEnd.
  std::string second = B({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60}) + kEnd.substr(1);
  MidiSong song = {};
  // The header declares two tracks, so the text after the second chunk is not read as a third and
  // does no harm.
  ASSERT_EQ(Load(Header(1, 2, 480) + Track(kNoteTrack) + Track(second) + "trailing bytes", &song), "");
  EXPECT_EQ(song.nFormat, 1);
  EXPECT_EQ(song.nTracks, 2);
  EXPECT_EQ(song.nDivision, 480);
  EXPECT_EQ(song.dwTempo, 500000u);
  ASSERT_NE(song.lpTracks, nullptr);
  const std::string* expected[] = {&kNoteTrack, &second};
  const LONG ticks[] = {0x60, 0x1E0};
  for (int i = 0; i < 2; i++) {
    const MidiTrack& t = song.lpTracks[i];
    // The length has to match before the bytes are compared, since the next line reads dwLength
    // bytes from lpData. It also gives the string an explicit length, because track data contains
    // zero bytes.
    ASSERT_EQ(t.dwLength, expected[i]->size());
    EXPECT_EQ(std::string((const char*)t.lpData, t.dwLength), *expected[i]);
    EXPECT_EQ(t.lTickTotal, ticks[i]);
    // Loading leaves the cursor null and the play state zero. RewindSong is what sets the cursor
    // to the start of the data, so it has to run before a loaded song is played.
    EXPECT_EQ(t.lpCursor, nullptr);
    EXPECT_EQ(t.bRunningStatus, 0);
    EXPECT_FALSE(t.bStarted);
    EXPECT_FALSE(t.bEnded);
    EXPECT_EQ(t.dWait, 0.0);
  }
  FreeTracks(&song);
  // FreeTracks clears the pointer, which is what makes a second call on the same song harmless.
  EXPECT_EQ(song.lpTracks, nullptr);
  FreeTracks(&song);  // a song without a table: nothing happens
}

TEST(LoadMidiFile, RiffWrappedLoadsLikeThePlainFile) {
  WorkFolder folder;
  std::string smf = Header(0, 1, 96) + Track(kNoteTrack);
  MidiSong plain = {}, wrapped = {};
  ASSERT_EQ(Load(smf, &plain), "");
  ASSERT_EQ(Load(RiffWrap(smf), &wrapped), "");
  EXPECT_EQ(wrapped.nFormat, plain.nFormat);
  EXPECT_EQ(wrapped.nTracks, plain.nTracks);
  EXPECT_EQ(wrapped.nDivision, plain.nDivision);
  // This has to stop the test on a mismatch, because memcmp below reads plain's length from both
  // buffers.
  ASSERT_EQ(wrapped.lpTracks[0].dwLength, plain.lpTracks[0].dwLength);
  EXPECT_EQ(memcmp(wrapped.lpTracks[0].lpData, plain.lpTracks[0].lpData, plain.lpTracks[0].dwLength), 0);
  FreeTracks(&plain);
  FreeTracks(&wrapped);
}

TEST(LoadMidiFile, FormatOneWithoutTracksIsASongWithoutTracks) {
  WorkFolder folder;
  MidiSong song = {};
  ASSERT_EQ(Load(Header(1, 0, 96), &song), "");
  EXPECT_EQ(song.nTracks, 0);
  // The table pointer is set even for zero tracks, so a null pointer means that no song is loaded,
  // not that the song is empty. The table still has to be freed.
  EXPECT_NE(song.lpTracks, nullptr);
  FreeTracks(&song);
}

TEST(LoadMidiFile, FailedLoadReleasesTheTable) {
  WorkFolder folder;
  MidiSong song = {};
  // The first track is valid, so the table already exists when 0xF1 in the second track is
  // refused. The failing load has to release it itself, and the test therefore makes no FreeTracks
  // call.
  EXPECT_NE(Load(Header(1, 2, 96) + Track(kEnd) + Track(B({0x00, 0xF1})), &song), "");
  EXPECT_EQ(song.lpTracks, nullptr);
}

// ScanTrack on one track's data: the text, with the track index and the bytes consumed.
std::string Scan(const std::string& data, int nTrack = 0, LONG* lplTicks = nullptr) {
  // The track borrows this vector's storage, so it must outlive the scan and must not go to
  // FreeTracks. For empty data the length is 0 and the start is also the end.
  Bytes bytes(data.begin(), data.end());
  MidiTrack track = {};
  track.dwLength = (DWORD)bytes.size();
  track.lpData = bytes.data();
  LPCSTR lpszText = ScanTrack(&track, nTrack);
  if (lplTicks) *lplTicks = track.lTickTotal;
  return lpszText ? lpszText : "";
}

TEST(ScanTrack, EveryMessageWithItsTrackAndOffset) {
  // Three of these overflow the tick sum. Each event takes 5 + 2 = 7 bytes; two delta-times add up
  // to 2^31 - 2, which still fits a signed 32-bit LONG, and the third passes it once its five
  // bytes are read, at offset 14 + 5 = 19.
  const std::string vlqMax = B({0x83, 0xFF, 0xFF, 0xFF, 0x7F});  // 2^30 - 1
  struct Case {
    std::string data;
    // The offset counts the bytes consumed, including the one refused: 00 90 3C 80 fails at 4.
    // When event data is too short the offset is the end of the track: length 81 48 is 200, 199
    // bytes follow, and 5 + 199 gives 204.
    const char* text;
  } cases[] = {
      {"", "Track 0 Offset 0: Delta-time problem."},
      {B({0x00, 0x90, 0x3C, 0x40}), "Track 0 Offset 4: Delta-time problem."},
      {B({0x81}), "Track 0 Offset 1: Delta-time problem."},
      {B({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "Track 0 Offset 5: Delta-time problem."},
      {vlqMax + B({0xC0, 0x01}) + vlqMax + B({0xC0, 0x01}) + vlqMax + B({0xC0, 0x01}),
       "Track 0 Offset 19: Total ticks can't fit in integer."},
      {B({0x00}), "Track 0 Offset 1: First byte problem."},
      {B({0x00, 0xFF}), "Track 0 Offset 2: Second byte problem on meta-event."},
      {B({0x00, 0xFF, 0x01}), "Track 0 Offset 3: Variable-length problem on meta-event."},
      {B({0x00, 0xFF, 0x7F, 0x81}), "Track 0 Offset 4: Variable-length problem on meta-event."},
      {B({0x00, 0xFF, 0x01, 0x05, 0x41, 0x42}), "Track 0 Offset 6: Variable-length data on meta-event."},
      {B({0x00, 0xFF, 0x21}), "Track 0 Offset 3: Length problem on meta-event."},
      {B({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1}), "Track 0 Offset 6: Data problem on meta-event."},
      {B({0x00, 0xFF, 0x09, 0x81}), "Track 0 Offset 4: Length problem on meta-event."},
      {B({0x00, 0xFF, 0x21, 0x84, 0x80, 0x80, 0x80, 0x00}), "Track 0 Offset 8: Length problem on meta-event."},
      {B({0x00, 0xFF, 0x09, 0x81, 0x48}) + std::string(199, 'x'), "Track 0 Offset 204: Data problem on meta-event."},
      {B({0x00, 0xF0}), "Track 0 Offset 2: Variable-length problem on SysEx message."},
      {B({0x00, 0xF0, 0x03, 0x7E, 0x7F}), "Track 0 Offset 5 Variable-Length data on SysEx message."},
      {B({0x00, 0xF7, 0x02, 0x7E}), "Track 0 Offset 4 Variable-Length data on SysEx message."},
      {B({0x00, 0x90}), "Track 0 Offset 2: Message first data byte problem."},
      {B({0x00, 0x90, 0x90, 0x3C, 0x40}), "Track 0 Offset 3: Message first data byte problem."},
      {B({0x00, 0xC0}), "Track 0 Offset 2: Message first data byte problem."},
      {B({0x00, 0x90, 0x3C}), "Track 0 Offset 3: Message second data byte problem."},
      {B({0x00, 0x90, 0x3C, 0x80}), "Track 0 Offset 4: Message second data byte problem."},
      {B({0x00, 0x3C}), "Track 0 Offset 2: Message second data byte problem."},
      {B({0x00, 0xF1}), "Track 0 Offset 2: Incorrect first byte."},
      {B({0x00, 0x90, 0x3C, 0x40, 0x00, 0xFE}), "Track 0 Offset 6: Incorrect first byte."},
  };
  for (const Case& c : cases) EXPECT_EQ(Scan(c.data), c.text) << "data of " << c.data.size() << " bytes";
  // The track index in the text is the caller's number, not something read from the data.
  EXPECT_EQ(Scan(B({0x00, 0xF4}), 7), "Track 7 Offset 2: Incorrect first byte.");
}

TEST(ScanTrack, AcceptsTheGrammarAndSumsTheTicks) {
  struct Case {
    const char* what;
    std::string data;
    // The sum of the delta-times up to End of Track. In the running status case 8 and 4 are the
    // nonzero waits, which gives 12. Bytes after End of Track are neither checked nor counted, and
    // a missing End of Track length byte is accepted.
    LONG ticks;
  } cases[] = {
      {"End of Track without its length", B({0x10, 0xFF, 0x2F}), 0x10},
      {"bytes after End of Track", B({0x00, 0xFF, 0x2F, 0x00, 0xF1, 0xF2}), 0},
      {"a text of 200 bytes with a two-byte length", B({0x00, 0xFF, 0x01, 0x81, 0x48}) + std::string(200, 'a') + B({0x05}) + kEnd.substr(1), 5},
      {"type 0x21 with a one-byte length", B({0x00, 0xFF, 0x21, 0x01, 0x00}) + kEnd, 0},
      {"a device name (type 9) of 200 bytes with a two-byte length",
       B({0x00, 0xFF, 0x09, 0x81, 0x48}) + std::string(200, 'x') + B({0x03}) + kEnd.substr(1), 3},
      {"a sequencer event (0x7F) and an unknown type 0x60, both of 130 bytes",
       B({0x00, 0xFF, 0x7F, 0x81, 0x02}) + std::string(130, '\x7F') + B({0x00, 0xFF, 0x60, 0x81, 0x02}) +
           std::string(130, '\x90') + kEnd, 0},
      {"running status, one and two data bytes",
       B({0x00, 0x90, 0x3C, 0x40, 0x08, 0x3E, 0x40, 0x00, 0xC1, 0x05, 0x04, 0x06, 0x00, 0xD2, 0x10, 0x00, 0x20}) + kEnd, 12},
      {"running status across meta and SysEx",
       B({0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x01, 0x41, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x3C, 0x00}) + kEnd, 0},
      {"a data byte before any status takes two data bytes", B({0x00, 0x3C, 0x40, 0x02}) + kEnd.substr(1), 2},
      {"escaped SysEx with F7", B({0x00, 0xF7, 0x02, 0xF3, 0x01}) + kEnd, 0},
      {"leading 0x80 bytes in a delta-time", B({0x80, 0x80, 0x80, 0x01, 0xFF, 0x2F}), 1},
      {"the largest delta-time", B({0x83, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F}), 0x3FFFFFFF},
  };
  for (const Case& c : cases) {
    LONG lTicks = -1;
    EXPECT_EQ(Scan(c.data, 0, &lTicks), "") << c.what;
    EXPECT_EQ(lTicks, c.ticks) << c.what;
  }
}

TEST(ReadTrackVarLen, ValuesLimitAndBytesConsumed) {
  struct Case {
    std::string data;
    LONG value;
    // The cursor moves on failure too, and the offsets in ScanTrack's texts show the same count.
    // 84 80 80 80 00 would be 2^30, one above the largest value allowed, and is refused after all
    // five bytes. 7F 55 stops after one byte because the top bit of 7F is clear.
    int consumed;
  } cases[] = {
      {B({0x00}), 0, 1},
      {B({0x7F, 0x55}), 0x7F, 1},
      {B({0x81, 0x48}), 200, 2},
      {B({0xFF, 0xFF, 0xFF, 0x7F}), 0x0FFFFFFF, 4},
      {B({0x83, 0xFF, 0xFF, 0xFF, 0x7F}), 0x3FFFFFFF, 5},
      {B({0x84, 0x80, 0x80, 0x80, 0x00}), MIDI_NONE, 5},
      {B({0x81, 0x81}), MIDI_NONE, 2},
      {"", MIDI_NONE, 0},
  };
  for (const Case& c : cases) {
    Bytes bytes(c.data.begin(), c.data.end());
    LPBYTE lpCursor = bytes.data();
    // The second argument is the end of the data, one past the last byte. For the empty case it
    // equals the cursor, so nothing may be read.
    EXPECT_EQ(ReadTrackVarLen(&lpCursor, bytes.data() + bytes.size()), c.value) << c.data.size() << " bytes";
    EXPECT_EQ(lpCursor - bytes.data(), c.consumed) << c.data.size() << " bytes";
  }
}

TEST(ReadTrackByte, StopsAtTheEndWithoutMoving) {
  // 0xFE has its top bit set, so this also shows that a byte comes back as 254 and is not
  // sign-extended.
  Bytes bytes = {0xFE};
  LPBYTE lpCursor = bytes.data();
  EXPECT_EQ(ReadTrackByte(&lpCursor, bytes.data() + 1), 0xFE);
  EXPECT_EQ(ReadTrackByte(&lpCursor, bytes.data() + 1), MIDI_NONE);
  EXPECT_EQ(lpCursor, bytes.data() + 1);
}

// What each public test file gives, checked against its bytes by hand.
TEST(LoadMidiFile, PublicTestFilesLoadOrAreRefusedWithTheReadersText) {
  struct Case {
    const char* file;
    // An empty text means that the file loads. The files are read from the fixture folder and
    // nothing is written, so this test needs no WorkFolder.
    const char* text;
  } cases[] = {
      {"jazz-test-2-tracks-type-1.mid", ""},
      {"jazz-test-2-tracks-type-2.mid", "The format of this MIDI file is not supported by this program."},
      {"jazz-test-c-major-scale.mid", ""},
      {"jazz-test-corrupt-file-extra-byte.mid", ""},
      {"jazz-test-corrupt-file-missing-byte.mid", "Error encountered when reading track chunk."},
      {"jazz-test-empty-file.mid", "Error encountered when reading the MIDI file header."},
      {"jazz-test-empty.mid", ""},
      {"jazz-test-illegal-message-all.mid", "Error encountered in file: Track 0 Offset 166: Incorrect first byte."},
      {"jazz-test-non-midi-track.mid", "Error encountered when reading track chunk."},
      {"jazz-test-not-a-midi-file.mid", "Error encountered when reading the MIDI header chunk."},
      {"jazz-test-running-status-metaevent.mid", ""},
      {"jazz-test-running-status-sysex.mid", ""},
      {"jazz-test-smpte-offset.mid", ""},
      {"jazz-test-track-length.mid", ""},
      {"jazz-test-vlq-4-byte.mid", ""},
      {"made-device-name-201.mid", ""},
      {"midly-Beethoven.rmi", ""},
      {"midly-Levels.mid", ""},
      {"midly-PiDamaged.mid", "Error encountered when reading track chunk."},
      {"midly-SysExTest.mid", "Error encountered in file: Track 1 Offset 0: Delta-time problem."},
  };
  for (const Case& c : cases) {
    // A new song for each file, so that a table pointer left by the file before cannot satisfy the
    // checks below.
    MidiSong song = {};
    LPCSTR lpszText = LoadMidiFile(FixturePath("midi", c.file).c_str(), &song);
    EXPECT_EQ(std::string(lpszText ? lpszText : ""), c.text) << c.file;
    // The text and the table have to agree: a loaded song has a table, even if it were empty, and
    // a refused one has none. FreeTracks can then be called in both cases.
    if (!lpszText) {
      EXPECT_NE(song.lpTracks, nullptr) << c.file;
    } else {
      EXPECT_EQ(song.lpTracks, nullptr) << c.file;
    }
    FreeTracks(&song);
  }
}

}  // namespace
