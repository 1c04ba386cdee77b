// The player and the music control on the headless backend: device set-up, repeat, stop and
// close, a song file that goes away, activation, the song path, and a stop while the timer
// thread is inside its callback.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_audio.h"
#include "midi_bytes.h"
#include "shell/Diagnostics.h"
#include "sound/MidiPlayer.h"
#include "sound/MusicControl.h"
#include "work_folder.h"

namespace {

// Division 500 at the default tempo: one tick per 1 ms callback.
std::string SongFile(std::initializer_list<std::string> tracks) {
  std::string file = Chunk("MThd", B({0x00, 0x01, 0x00, int(tracks.size()), 0x01, 0xF4}));
  for (const std::string& t : tracks) file += Chunk("MTrk", t);
  return file;
}

// Notes at ticks 0 and 10, End of Track at 20.
const std::string kShortSong = SongFile({B({0x00, 0x90, 0x3C, 0x40, 0x0A, 0x90, 0x3E, 0x40, 0x0A, 0xFF, 0x2F, 0x00})});
const DWORD kFirstNote = 0x403C90, kSecondNote = 0x403E90;

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

class MusicPlayer : public testing::Test {
 protected:
  void SetUp() override {
    drv_select(drv_null);
    null_clock_set_auto_step(0);
    null_clock_set(10000);
    null_audio_clear_events();
    bLogEnabled = 1;
  }
  void TearDown() override { CloseMidi(&MidiPlayer); StopMidi(&MidiPlayer); }

  static std::vector<NullMidiEvent> Events(NullMidi kind) {
    std::vector<NullMidiEvent> found;
    for (const NullMidiEvent& e : null_audio_midi())
      if (e.kind == kind) found.push_back(e);
    return found;
  }

  // The log's messages, without their time stamps.
  std::vector<std::string> LogMessages() {
    std::vector<std::string> lines;
    std::ifstream log("log.txt");
    std::string line;
    while (std::getline(log, line)) {
      size_t colon = line.find(":  ");
      lines.push_back(colon == std::string::npos ? line : line.substr(colon + 3));
    }
    return lines;
  }

  WorkFolder folder_;
};

TEST_F(MusicPlayer, OpenResetsAndGivesEveryChannelProgramZero) {
  uint32_t uStart = null_clock_peek();
  HMIDIOUT hDevice = OpenMidiOut(0);
  ASSERT_NE(hDevice, nullptr);
  std::vector<NullMidiEvent> events = null_audio_midi();
  ASSERT_EQ(events.size(), 18u);
  EXPECT_EQ(events[0].kind, NullMidi::Open);
  EXPECT_EQ(events[1].kind, NullMidi::Reset);
  for (int ch = 0; ch < 16; ch++) {
    EXPECT_EQ(events[2 + ch].kind, NullMidi::Short);
    EXPECT_EQ(events[2 + ch].dwMsg, 0xC0u + ch);
    EXPECT_EQ(events[2 + ch].nTime, uStart + 10 * ch);
  }
  EXPECT_EQ(null_clock_peek(), uStart + 160);
  midiOutClose(hDevice);
}

TEST_F(MusicPlayer, OpenFailsWithoutADevice) {
  null_audio_set_device(false);
  EXPECT_EQ(OpenMidiOut(0), nullptr);
  null_audio_set_device(true);
}

TEST_F(MusicPlayer, SongRepeatsFromTickZeroAfterItsEnd) {
  Write("song.mid", kShortSong);
  MidiPlayer.hDevice = OpenMidiOut(0);
  null_audio_clear_events();
  uint32_t uStart = null_clock_peek();
  ASSERT_TRUE(PlayMidi(&MidiPlayer, "song.mid"));
  null_timer_advance(60);

  std::vector<NullMidiEvent> notes = Events(NullMidi::Short);
  ASSERT_GE(notes.size(), 4u);
  EXPECT_EQ(notes[0].dwMsg, kFirstNote);
  EXPECT_EQ(notes[0].nTime, uStart + 1);  // callback 0, one period after the start
  EXPECT_EQ(notes[1].dwMsg, kSecondNote);
  EXPECT_EQ(notes[1].nTime, uStart + 11);
  // The repeat: the reset of the stopped timer, then the song again with the same spacing.
  std::vector<NullMidiEvent> resets = Events(NullMidi::Reset);
  ASSERT_FALSE(resets.empty());
  EXPECT_GT(resets[0].nTime, notes[1].nTime);
  EXPECT_EQ(notes[2].dwMsg, kFirstNote);
  EXPECT_GT(notes[2].nTime, resets[0].nTime);
  EXPECT_EQ(notes[3].dwMsg, kSecondNote);
  EXPECT_EQ(notes[3].nTime - notes[2].nTime, 10u);
  EXPECT_EQ(null_timer_count(), 1u);
}

// A song that ends in its first callback, or can never move past tick 0, plays that callback
// once and stops, with a log line, instead of being reloaded or walked on every tick; one that
// ends in its second callback still repeats.
TEST_F(MusicPlayer, SongThatEndsAtOnceOrCannotAdvancePlaysOnceAndStops) {
  const std::string kNoteAtZero = B({0x00, 0x90, 0x3C, 0x40});
  struct Case {
    const char* what;
    std::string file;
    const char* log;  // nullptr: the song repeats
  } cases[] = {
      {"no tracks", SongFile({}), "MidiTimerProc: the song ends at once and is not repeated."},
      {"every track ends at tick 0", SongFile({kNoteAtZero + B({0x00, 0xFF, 0x2F, 0x00}), B({0x00, 0xFF, 0x2F, 0x00})}),
       "MidiTimerProc: the song ends at once and is not repeated."},
      {"division 0", Chunk("MThd", B({0x00, 0x00, 0x00, 0x01, 0x00, 0x00})) +
                         Chunk("MTrk", kNoteAtZero + B({0x01, 0x90, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00})),
       "MidiTimerProc: the song cannot advance and is stopped."},
      {"ends at tick 1", SongFile({kNoteAtZero + B({0x01, 0xFF, 0x2F, 0x00})}), nullptr},
  };
  for (const Case& c : cases) {
    unlink("log.txt");
    Write("song.mid", c.file);
    MidiPlayer.hDevice = OpenMidiOut(0);
    null_audio_clear_events();
    ASSERT_TRUE(PlayMidi(&MidiPlayer, "song.mid")) << c.what;
    UINT uTimer = MidiPlayer.uTimerId;
    null_timer_advance(1000);
    size_t nNotes = Events(NullMidi::Short).size();
    std::vector<std::string> log = LogMessages();
    if (c.log) {
      EXPECT_LE(nNotes, 1u) << c.what;
      EXPECT_EQ(MidiPlayer.uTimerId, uTimer) << c.what << ": reloaded";
      EXPECT_EQ(null_timer_count(), 0u) << c.what;
      EXPECT_TRUE(MidiPlayer.bTimerRunning) << c.what;
      ASSERT_EQ(log.size(), 2u) << c.what;
      EXPECT_EQ(log[0], c.log) << c.what;
    } else {
      EXPECT_EQ(nNotes, 500u) << c.what;  // one pass every two callbacks
      EXPECT_NE(MidiPlayer.uTimerId, uTimer) << c.what;
      EXPECT_EQ(null_timer_count(), 1u) << c.what;
      EXPECT_TRUE(log.empty()) << c.what;
    }
    // The next stop still ends the timer period and resets the device.
    null_audio_clear_events();
    StopMidi(&MidiPlayer);
    EXPECT_EQ(Events(NullMidi::Reset).size(), 1u) << c.what;
    EXPECT_FALSE(MidiPlayer.bTimerRunning) << c.what;
    CloseMidi(&MidiPlayer);
  }
}

TEST_F(MusicPlayer, FileRemovedWhilePlayingFailsTheRepeatAndFallsSilent) {
  Write("song.mid", kShortSong);
  MidiPlayer.hDevice = OpenMidiOut(0);
  ASSERT_TRUE(PlayMidi(&MidiPlayer, "song.mid"));
  null_timer_advance(5);
  unlink("song.mid");
  null_audio_clear_events();
  null_timer_advance(100);

  std::vector<NullMidiEvent> notes = Events(NullMidi::Short);
  ASSERT_EQ(notes.size(), 1u);  // the note at tick 10 of the pass under way, then nothing
  EXPECT_EQ(notes[0].dwMsg, kSecondNote);
  EXPECT_EQ(null_timer_count(), 0u);
  EXPECT_TRUE(MidiPlayer.bTimerRunning);
  std::vector<std::string> log = LogMessages();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "LoadMidiFile reports: File cannot be loaded for reading.");
  EXPECT_EQ(log[1], "");

  // The next stop still ends the timer period and resets the device.
  null_audio_clear_events();
  StopMidi(&MidiPlayer);
  EXPECT_EQ(Events(NullMidi::Reset).size(), 1u);
  EXPECT_FALSE(MidiPlayer.bTimerRunning);
}

TEST_F(MusicPlayer, FailedLoadLeavesThePlayingSongPlaying) {
  Write("song.mid", SongFile({B({0x00, 0x90, 0x3C, 0x40, 0x83, 0x74, 0x90, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00})}));
  Write("damaged.mid", SongFile({B({0x00, 0x90, 0x3C})}));
  MidiPlayer.hDevice = OpenMidiOut(0);
  ASSERT_TRUE(PlayMidi(&MidiPlayer, "song.mid"));
  null_timer_advance(100);
  EXPECT_FALSE(PlayMidi(&MidiPlayer, "damaged.mid"));
  EXPECT_STREQ(MidiPlayer.lpszFileName, "song.mid");
  null_audio_clear_events();
  null_timer_advance(401);  // up to callback 500; the repeat would follow it
  std::vector<NullMidiEvent> notes = Events(NullMidi::Short);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].dwMsg, kSecondNote);  // tick 500 of the first song, in callback 500
  std::vector<std::string> log = LogMessages();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "LoadMidiFile reports: Error encountered in file: Track 0 Offset 3: Message second data byte problem.");
}

TEST_F(MusicPlayer, StopReleasesTheSongAndCloseTheDevice) {
  Write("song.mid", kShortSong);
  MidiPlayer.hDevice = OpenMidiOut(0);
  ASSERT_TRUE(PlayMidi(&MidiPlayer, "song.mid"));
  null_audio_clear_events();
  StopMidi(&MidiPlayer);
  EXPECT_EQ(null_timer_count(), 0u);
  EXPECT_FALSE(MidiPlayer.bTimerRunning);
  EXPECT_EQ(MidiPlayer.song.lpTracks, nullptr);
  EXPECT_EQ(Events(NullMidi::Reset).size(), 1u);
  null_timer_advance(30);
  EXPECT_TRUE(Events(NullMidi::Short).empty());

  ASSERT_TRUE(PlayMidi(&MidiPlayer, "song.mid"));
  CloseMidi(&MidiPlayer);
  EXPECT_EQ(MidiPlayer.hDevice, nullptr);
  EXPECT_EQ(null_timer_count(), 0u);
  EXPECT_EQ(MidiPlayer.song.lpTracks, nullptr);
  EXPECT_EQ(Events(NullMidi::Close).size(), 1u);
  null_audio_clear_events();
  CloseMidi(&MidiPlayer);  // no device: nothing happens
  EXPECT_TRUE(null_audio_midi().empty());
}

TEST_F(MusicPlayer, ActivationRestartsFromTheBeginningAndDeactivationStops) {
  Write("kroma7.mid", kShortSong);
  StartMusic(SongFiles, NULL);  // inactive so far: nothing plays
  EXPECT_EQ(null_timer_count(), 0u);
  EXPECT_EQ(std::string(MusicControl.Entries[0].szPath), folder_.Path() + "\\kroma7.mid");

  // Our subset takes '\' as a separator, so the built path opens the file.
  OnActivateApp(1);
  null_timer_advance(15);
  OnActivateApp(0);
  EXPECT_EQ(null_timer_count(), 0u);
  null_audio_clear_events();
  null_timer_advance(20);
  EXPECT_TRUE(Events(NullMidi::Short).empty());

  OnActivateApp(1);
  null_timer_advance(3);
  std::vector<NullMidiEvent> notes = Events(NullMidi::Short);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].dwMsg, kFirstNote);

  std::vector<std::string> log = LogMessages();
  std::vector<std::string> expected = {"WM_ACTIVATEAPP 0", "WM_ACTIVATEAPP 1", "WM_ACTIVATEAPP 0"};
  EXPECT_EQ(log, expected);
}

TEST_F(MusicPlayer, NoDeviceIsLoggedAndTheSongStillRunsSilently) {
  Write("kroma7.mid", kShortSong);
  null_audio_set_device(false);
  MusicControl.bAppActive = TRUE;
  StartMusic(SongFiles, NULL);
  null_audio_set_device(true);
  EXPECT_EQ(MidiPlayer.hDevice, nullptr);
  EXPECT_EQ(null_timer_count(), 1u);
  null_timer_advance(30);
  EXPECT_TRUE(Events(NullMidi::Short).empty());
  std::vector<std::string> log = LogMessages();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "The default MIDI output device cannot be opened at this time.");
}

// A working folder too long for the full path: the song is opened by its bare name there and
// plays, with a log line saying so.
TEST_F(MusicPlayer, WorkingFolderTooLongForThePathPlaysTheSongByItsName) {
  std::string deep = folder_.Path();
  while (deep.size() < 300) {
    deep += "/a-rather-long-folder-name";
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  ASSERT_EQ(chdir(deep.c_str()), 0);
  Write("kroma7.mid", kShortSong);
  MusicControl.bAppActive = TRUE;
  StartMusic(SongFiles, NULL);
  EXPECT_STREQ(MusicControl.Entries[0].szPath, "kroma7.mid");
  EXPECT_EQ(null_timer_count(), 1u);
  StopMidi(&MidiPlayer);
  std::ifstream deepLog(deep + "/log.txt");
  bool bFound = false;
  for (std::string line; std::getline(deepLog, line);)
    bFound |= line.find("The working directory is too long for the song's path; the song is opened by its name.") !=
              std::string::npos;
  EXPECT_TRUE(bFound);
  ASSERT_EQ(chdir(folder_.Path().c_str()), 0);
}

TEST_F(MusicPlayer, PlayerStartedAfterCloseMusicIsStoppedWithTheControl) {
  Write("kroma7.mid", kShortSong);
  StartMusic(SongFiles, NULL);
  CloseMusic();
  OnActivateApp(1);  // e.g. while the ending screen is up: plays again, without a device
  EXPECT_EQ(null_timer_count(), 1u);
  { CMusicControl control; }
  EXPECT_EQ(null_timer_count(), 0u);
  EXPECT_FALSE(MidiPlayer.bTimerRunning);
}

// Another thread runs the callback as fast as it can while this one stops and starts the song:
// the song must never be released or replaced under a callback (the address sanitizer sees it).
TEST_F(MusicPlayer, StopAndStartWhileTheCallbackRunsOnAnotherThread) {
  std::string song = B({0x00, 0xC0, 0x05});
  for (int i = 0; i < 200; i++) song += B({0x00, 0x90, 0x3C, 0x40, 0x01, 0x80, 0x3C, 0x00});
  song += B({0x00, 0xFF, 0x2F, 0x00});
  Write("song.mid", SongFile({song, song}));
  ASSERT_TRUE(PlayMidi(&MidiPlayer, "song.mid"));
  std::atomic<UINT> uTimer(MidiPlayer.uTimerId);
  std::atomic<bool> bDone(false);
  std::atomic<long> nCallbacks(0);
  std::thread timer([&] {
    while (!bDone) {
      MidiTimerProc(uTimer, 0, (DWORD_PTR)&MidiPlayer, 0, 0);
      nCallbacks++;
    }
  });
  for (int i = 0; i < 300 || nCallbacks < 3000; i++) {
    StopMidi(&MidiPlayer);
    ASSERT_TRUE(PlayMidi(&MidiPlayer, "song.mid"));
    uTimer = MidiPlayer.uTimerId;
  }
  bDone = true;
  timer.join();
  EXPECT_EQ(null_timer_count(), 1u);
}

// The timer thread reloads a song of one tick at every other tick while this thread starts and
// stops it: the two never load, replace or release the song at the same time.
TEST_F(MusicPlayer, ReloadAtTheEndNeverOverlapsAStartFromThisThread) {
  Write("tick.mid", SongFile({B({0x01, 0xFF, 0x2F, 0x00})}));
  Write("song.mid", kShortSong);
  ASSERT_TRUE(PlayMidi(&MidiPlayer, "tick.mid"));
  std::atomic<bool> bDone(false);
  std::atomic<long> nTicks(0);
  std::thread timer([&] {
    while (!bDone) {
      null_timer_advance(1);
      nTicks++;
    }
  });
  for (int i = 0; i < 300 || nTicks < 3000; i++) {
    ASSERT_TRUE(PlayMidi(&MidiPlayer, i % 2 ? "song.mid" : "tick.mid"));
    if (i % 3 == 0) StopMidi(&MidiPlayer);
  }
  bDone = true;
  timer.join();
  StopMidi(&MidiPlayer);
  EXPECT_EQ(null_timer_count(), 0u);
}

}  // namespace
