// The background music in the running program: the activation log lines, the first play
// attempt before the song's path exists, pause and restart on focus changes, a missing or
// damaged song file, the song in unusual working folders, and the device closed by Quit.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "app_harness.h"
#include "coloring_screen.h"
#include "drv/null/clock.h"
#include "drv/null/null_audio.h"
#include "drv/null/null_driver.h"
#include "midi_bytes.h"
#include "screen_check.h"
#include "shell/MainWnd.h"
#include "sound/MidiPlayer.h"
#include "sound/MusicControl.h"

namespace {

// Format 0, division 500: a note at tick 0, one at tick 300, End of Track at tick 2000.
const std::string kSong = "MThd" + B({0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xF4}) + "MTrk" + B({0, 0, 0, 14}) +
                          B({0x00, 0x90, 0x3C, 0x40, 0x82, 0x2C, 0x90, 0x3E, 0x40, 0x8D, 0x24, 0xFF, 0x2F, 0x00});
const DWORD kFirstNote = 0x403C90, kSecondNote = 0x403E90;

void WriteSong(const std::string& bytes) {
  std::ofstream("kroma7.mid", std::ios::binary) << bytes;
}

std::string ReadLog() {
  std::ifstream file("log.txt");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The messages of the log, without their time stamps.
std::vector<std::string> LogMessages() {
  std::vector<std::string> lines;
  std::istringstream log(ReadLog());
  for (std::string line; std::getline(log, line);) {
    size_t colon = line.find(":  ");
    lines.push_back(colon == std::string::npos ? line : line.substr(colon + 3));
  }
  return lines;
}

// The lines appear in this order among the log's messages, other lines between them allowed.
void ExpectMessagesInOrder(const std::vector<std::string>& expected) {
  std::vector<std::string> log = LogMessages();
  size_t at = 0;
  for (const std::string& line : expected) {
    while (at < log.size() && log[at] != line) at++;
    ASSERT_LT(at, log.size()) << "missing in order: \"" << line << "\"\n" << ReadLog();
    at++;
  }
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
  int n = 0;
  for (const std::string& l : lines) n += l == line;
  return n;
}

std::vector<NullMidiEvent> Notes() {
  std::vector<NullMidiEvent> notes;
  for (const NullMidiEvent& e : null_audio_midi())
    if (e.kind == NullMidi::Short && (e.dwMsg & 0xF0) == 0x90) notes.push_back(e);
  return notes;
}

bool Has(NullMidi kind) {
  for (const NullMidiEvent& e : null_audio_midi())
    if (e.kind == kind) return true;
  return false;
}

class MusicControlTest : public testing::Test {
 protected:
  void SetUp() override { setenv("TINTAMO_LOG", "1", 1); }
  WorkFolder folder_;
};

TEST_F(MusicControlTest, PlaysWhileActiveStopsAtOnceAndRestartsFromTheBeginning) {
  WriteSong(kSong);
  AppScript app;
  uint32_t uFocusLost = 0;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO && !Notes().empty(); })
      .Then([] {
        ExpectMessagesInOrder({"WM_ACTIVATEAPP 0", "LoadMidiFile reports: File cannot be loaded for reading.", "",
                               "Step 4"});
        EXPECT_EQ(Notes()[0].dwMsg, kFirstNote);
      })
      .WaitUntil([] { return Notes().size() >= 2; }, 1000)
      .Then([&] {
        EXPECT_EQ(Notes()[1].dwMsg, kSecondNote);
        EXPECT_EQ(Notes()[1].nTime - Notes()[0].nTime, 300u);
        null_audio_clear_events();
        uFocusLost = null_clock_peek();
        null_focus(false);
      })
      .WaitUntil([] { return !MusicControl.bAppActive; })
      .Then([&] {
        ASSERT_TRUE(Has(NullMidi::Reset));
        EXPECT_LE(null_audio_midi()[0].nTime - uFocusLost, 50u);
        EXPECT_EQ(null_timer_count(), 0u);
        ExpectMessagesInOrder({"Step 4", "WM_ACTIVATEAPP 1"});
      })
      .Then([&] { uFocusLost = null_clock_peek() + 20; })
      .WaitUntil([&] { return null_clock_peek() >= uFocusLost; })  // time passes without music
      .Then([] {
        EXPECT_TRUE(Notes().empty());
        null_focus(true);
      })
      .WaitUntil([] { return !Notes().empty(); })
      .Then([] {
        EXPECT_EQ(Notes()[0].dwMsg, kFirstNote);  // from the beginning
        ExpectMessagesInOrder({"Step 4", "WM_ACTIVATEAPP 1", "WM_ACTIVATEAPP 0"});
      });
  app.Run();
}

// Opening the device takes 160 ms of waits: the whole intro, Start button included, is on the
// screen before it begins, and the song still starts within the intro's first second.
TEST_F(MusicControlTest, IntroIsShownBeforeTheDeviceOpensAndTheSongFollowsWithinASecond) {
  WriteSong(kSong);
  AppScript app;
  HBITMAP hbmStartUp = NULL;
  uint32_t uIntroShown = 0;
  bool bOpenedBeforeIntro = false;
  null_set_present_hook([&] {
    if (uIntroShown || !StartButton[0].hwnd) return;
    if (!hbmStartUp) hbmStartUp = LoadBitmapA(hInst, "OKButtonUp");
    if (ButtonMismatches(StartButton[0], hbmStartUp, 0) != 0) return;
    uIntroShown = null_clock_peek();
    bOpenedBeforeIntro = Has(NullMidi::Open);
  });
  app.WaitUntil([] { return !Notes().empty(); }).Then([&] {
    ASSERT_NE(uIntroShown, 0u) << "the Start button was never shown";
    EXPECT_FALSE(bOpenedBeforeIntro);
    EXPECT_LT(Notes()[0].nTime - uIntroShown, 1000u);
    ExpectMessagesInOrder({"WM_ACTIVATEAPP 0", "LoadMidiFile reports: File cannot be loaded for reading.", "",
                           "Step 4"});
  });
  app.Run();
  DeleteObject(hbmStartUp);
}

// Wherever the pages can be read, the song plays: in a folder whose name holds a backslash and in
// one whose path is longer than 260 characters, with nothing said on screen.
struct FolderCase {
  const char* what;
  std::vector<std::string> folders;  // made and entered one inside the other
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.what; }

const FolderCase kFolderCases[] = {
    {"Backslash", {"class\\pupil"}},
    {"BackslashBeforeAFolderOfThatName", {"class", "..", "class\\pupil"}},
    {"LongerThan260", {std::string(100, 'a'), std::string(100, 'b'), std::string(100, 'c')}},
};

class SongFolderTest : public testing::TestWithParam<FolderCase> {
 protected:
  WorkFolder folder_;
};

TEST_P(SongFolderTest, SongPlaysBesideThePages) {
  setenv("TINTAMO_LOG", "1", 1);
  for (const std::string& name : GetParam().folders) {
    if (name != "..") { ASSERT_EQ(mkdir(name.c_str(), 0755), 0) << name; }
    ASSERT_EQ(chdir(name.c_str()), 0) << name;
  }
  WriteSong(kSong);
  WriteSyntheticPage(0);
  AppScript app;
  StartColoringScreen(app, [] { return ShowsSyntheticPage(0); });
  app.WaitUntil([] { return !Notes().empty(); }, 1000).Then([] { EXPECT_EQ(Notes()[0].dwMsg, kFirstNote); });
  app.Run();
  EXPECT_TRUE(null_message_boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, SongFolderTest, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.what); });

struct SongCase {
  const char* what;
  bool bWrite;
  std::string bytes;
  const char* line;
  int nTimes;  // the first activation meets an empty path, so a missing file is reported twice
};

void PrintTo(const SongCase& c, std::ostream* out) { *out << c.what; }

const SongCase kSongCases[] = {
    {"Missing", false, "", "LoadMidiFile reports: File cannot be loaded for reading.", 2},
    {"Damaged", true, kSong.substr(0, 22) + B({0x00, 0x90, 0x3C}),
     "LoadMidiFile reports: Error encountered when reading track chunk.", 1},
    {"NotAMidiFile", true, "This is a text, not a song.",
     "LoadMidiFile reports: Error encountered when reading the MIDI header chunk.", 1},
};

class BadSongTest : public testing::TestWithParam<SongCase> {
 protected:
  WorkFolder folder_;
};

// Each attempt logs the reader's text; nothing plays; the intro screen comes up as usual.
TEST_P(BadSongTest, GivesTheReadersTextAndNoMusic) {
  setenv("TINTAMO_LOG", "1", 1);
  if (GetParam().bWrite) WriteSong(GetParam().bytes);
  AppScript app;
  uint32_t uUntil = 0;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; })
      .Then([&] { uUntil = null_clock_peek() + 100; })
      .WaitUntil([&] { return null_clock_peek() >= uUntil; })
      .Then([] {
        EXPECT_TRUE(Notes().empty());
        EXPECT_EQ(null_timer_count(), 0u);
        EXPECT_EQ(Count(LogMessages(), GetParam().line), GetParam().nTimes) << ReadLog();
      });
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(Songs, BadSongTest, testing::ValuesIn(kSongCases),
                         [](const testing::TestParamInfo<SongCase>& info) { return std::string(info.param.what); });

TEST_F(MusicControlTest, QuitClosesTheDevice) {
  WriteSong(kSong);
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
       null_audio_clear_events();
       PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0);
     })
      .WaitUntil([] { return Has(NullMidi::Close); })
      .Then([] {
        EXPECT_EQ(MidiPlayer.hDevice, nullptr);
        EXPECT_EQ(MidiPlayer.song.lpTracks, nullptr);
      });
  app.Run();
}

}  // namespace
