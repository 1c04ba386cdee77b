// The sequencer under a driven 1 ms timer against an independent reading of the same files:
// every channel message goes out within one timer period of the time python3-mido computes
// for it (tracks merged, tempo map applied).
//
// A tempo change takes effect for a whole timer period at a time: the period in which it falls
// is counted at one tempo for some tracks. Each change may so move the later messages by up to
// |new tempo / old tempo - 1| periods, and the allowance grows by that much at every change.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <math.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "build_folders.h"
#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_audio.h"
#include "fixtures.h"
#include "midi_bytes.h"
#include "sound/MidiPlayer.h"
#include "work_folder.h"

namespace {

const char kPython[] = "/usr/bin/python3";

std::string FixtureDir() { return FixturePath("midi"); }

struct TempoChange {
  double dTimeMs;
  double dAllowance;  // periods a message after this change may be off, in all
};

struct Schedule {
  double dLengthMs = 0;
  std::vector<TempoChange> tempoChanges;
  std::map<DWORD, std::vector<double>> times;  // message word -> send times in ms, ascending
  size_t nMessages = 0;
};

bool MidoAvailable() {
  if (access(kPython, X_OK) != 0) return false;
  return system((std::string(kPython) + " -c 'import mido' 2>/dev/null").c_str()) == 0;
}

Schedule MidoSchedule(const std::string& path) {
  Schedule schedule;
  std::string command = std::string(kPython) + " '" + FixtureDir() + "mido_schedule.py' '" + path + "'";
  FILE* lpPipe = popen(command.c_str(), "r");
  if (!lpPipe) return schedule;
  char szLine[128];
  if (fgets(szLine, sizeof(szLine), lpPipe)) sscanf(szLine, "length %lf", &schedule.dLengthMs);
  double dTime, dTempo, dLastTempo = 500000, dAllowance = 1;
  unsigned uWord;
  while (fgets(szLine, sizeof(szLine), lpPipe))
    if (sscanf(szLine, "tempo %lf %lf", &dTime, &dTempo) == 2) {
      dAllowance += fabs(dTempo / dLastTempo - 1);
      dLastTempo = dTempo;
      schedule.tempoChanges.push_back({dTime, dAllowance});
    } else if (sscanf(szLine, "%lf %x", &dTime, &uWord) == 2) {
      schedule.times[uWord].push_back(dTime);
      schedule.nMessages++;
    }
  pclose(lpPipe);
  return schedule;
}

// Plays the file through the real player on the null driver until the song first starts again,
// with the times counted from the first timer callback.
Schedule PlayedSchedule(const std::string& path, double dLengthMs) {
  drv_select(drv_null);
  null_clock_set_auto_step(0);
  null_clock_set(5000);
  MidiPlayer.hDevice = OpenMidiOut(0);
  EXPECT_NE(MidiPlayer.hDevice, nullptr);
  null_audio_clear_events();
  uint32_t uFirstCallback = null_clock_peek() + 1;
  EXPECT_TRUE(PlayMidi(&MidiPlayer, path.c_str()));
  null_timer_advance((uint32_t)dLengthMs + 50);

  Schedule schedule;
  for (const NullMidiEvent& event : null_audio_midi()) {
    if (event.kind == NullMidi::Reset) break;  // the repeat begins with the timer's stop
    if (event.kind != NullMidi::Short) continue;
    schedule.times[event.dwMsg].push_back(event.nTime - uFirstCallback);
    schedule.nMessages++;
  }
  CloseMidi(&MidiPlayer);
  return schedule;
}

// One period, plus what the tempo changes up to that time allow.
double Allowance(const Schedule& schedule, double dTimeMs) {
  double dAllowance = 1;
  for (const TempoChange& change : schedule.tempoChanges)
    if (change.dTimeMs <= dTimeMs) dAllowance = change.dAllowance;
  return dAllowance + 1e-6;
}

void ExpectSameSchedule(const std::string& path) {
  Schedule expected = MidoSchedule(path);
  ASSERT_GT(expected.dLengthMs, 0) << "mido could not read " << path;
  Schedule played = PlayedSchedule(path, expected.dLengthMs);
  EXPECT_EQ(played.nMessages, expected.nMessages);
  for (const auto& entry : expected.times) {
    const std::vector<double>& ours = played.times[entry.first];
    ASSERT_EQ(ours.size(), entry.second.size()) << std::hex << "message " << entry.first;
    for (size_t i = 0; i < ours.size(); i++)
      ASSERT_NEAR(ours[i], entry.second[i], Allowance(expected, entry.second[i]))
          << std::hex << "message " << entry.first << std::dec << ", occurrence " << i;
  }
}

class MusicSchedule : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!MidoAvailable()) GTEST_SKIP() << kPython << " with the mido module is not installed (apt: python3-mido)";
  }
};

TEST_P(MusicSchedule, MatchesMidoWithinOneTimerPeriod) {
  ExpectSameSchedule(FixtureDir() + GetParam());
}

// The public files mido reads (it refuses the SysEx running-status file and midly-Levels).
INSTANTIATE_TEST_SUITE_P(PublicFiles, MusicSchedule,
                         testing::Values("jazz-test-2-tracks-type-1.mid", "jazz-test-c-major-scale.mid",
                                         "jazz-test-corrupt-file-extra-byte.mid",
                                         "jazz-test-running-status-metaevent.mid", "jazz-test-smpte-offset.mid",
                                         "jazz-test-track-length.mid", "jazz-test-vlq-4-byte.mid",
                                         "midly-Beethoven.rmi"));

// Made here: a tempo track that changes the tempo three times, one of them in the same tick as
// notes of other tracks, division 384 (a step that is not a whole number), running status,
// note-offs as note-ons of velocity 0, and a chord spread over tracks.
TEST_F(MusicSchedule, TempoChangesAcrossTracksMatchMido) {
  WorkFolder folder;
  std::string tempo = B({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,          // 500000
                         0x83, 0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,    // 250000 at tick 384
                         0x87, 0x40, 0xFF, 0x51, 0x03, 0x0B, 0x71, 0xB0,    // 750000 at tick 1344
                         0x81, 0x00, 0xFF, 0x2F, 0x00});
  std::string melody = B({0x00, 0xC0, 0x49, 0x00, 0x90, 0x48, 0x50});
  for (int i = 0; i < 24; i++) melody += B({0x81, 0x20, 0x48 + i % 7, 0x00, 0x00, 0x49 + i % 7, 0x50});
  melody += B({0x60, 0x49, 0x00, 0x00, 0xFF, 0x2F, 0x00});
  std::string bass = B({0x00, 0xC1, 0x20, 0x00, 0x91, 0x30, 0x60});
  for (int i = 0; i < 10; i++) bass += B({0x83, 0x00, 0x81, 0x30 + i % 3, 0x40, 0x00, 0x91, 0x30 + (i + 1) % 3, 0x60});
  bass += B({0x10, 0xB1, 0x07, 0x50, 0x05, 0xE1, 0x00, 0x48, 0x40, 0x81, 0x30, 0x00, 0x00, 0xFF, 0x2F, 0x00});
  std::ofstream("made.mid", std::ios::binary)
      << Chunk("MThd", B({0x00, 0x01, 0x00, 0x03, 0x01, 0x80})) << Chunk("MTrk", tempo) << Chunk("MTrk", melody)
      << Chunk("MTrk", bass);
  ExpectSameSchedule(folder.File("made.mid"));
}


TEST_F(MusicSchedule, TheProgramsSongMatchesMido) {
  std::string path = PlayDir() + "/kroma7.mid";
  if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "no kroma7.mid in the build's play folder";
  ExpectSameSchedule(path);
}

}  // namespace
