// tintamo.ini: each setting changes what it says and nothing else; the environment's quiet rooms
// still win over the file.
#include <stdlib.h>

#include <fstream>

#include "coloring_screen.h"
#include "sound/MidiPlayer.h"
#include "sound_heard.h"

namespace {

struct Row {
  const char* name;
  const char* environment;  // set to 1, or empty
  const char* file;
  bool effectsHeard;
  bool musicHeard;
  bool lettersWork;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class ParentSettingsTest : public testing::TestWithParam<Row> {};

const ButtonRecord& ClearButton() {
  for (const ButtonRecord& button : ToolButtons)
    if (button.nId == IDC_CLEAR) return button;
  ADD_FAILURE() << "no Clear button";
  return ToolButtons[0];
}

// A fill while the song plays, then the letter keys, then the Clear button.
TEST_P(ParentSettingsTest, ChangesWhatItSays) {
  const Row& row = GetParam();
  if (*row.environment) setenv(row.environment, "1", 1);
  WorkFolder folder;
  WriteLayoutPages(1);
  WriteSong();
  std::ofstream("tintamo.ini", std::ios::binary) << row.file;
  AppScript app;
  uint32_t uFilled = 0;
  StartColoringScreen(app);
  ClickToFill(app, kLarge, 5000)
      .Then([&] { uFilled = null_clock_peek(); })
      .WaitUntil([&] { return null_clock_peek() > uFilled + 2500; }, 5000)  // the song plays round
      .Then([&] {
        EXPECT_EQ(EffectsStarted() > 0, row.effectsHeard);
        // Switched off in the file, the program asks for no sound at all, so Windows is as quiet.
        if (!*row.environment && !row.effectsHeard) { EXPECT_TRUE(null_audio_effects().empty()); }
        if (!*row.environment && !row.musicHeard) { EXPECT_TRUE(MidiPlayer.hDevice == NULL); }  // not even opened
        EXPECT_EQ(NotesHeard() > 0, row.musicHeard);
        EXPECT_EQ(bmfhDib.bfReserved1, 0);
        // Info, Print and Quit only where the letters are off: they would leave the screen.
        for (char c : std::string(row.lettersWork ? "c" : "ipqc")) null_key_press(c - 'a' + 'A', c);
      })
      .WaitUntil([&] { return null_clock_peek() > uFilled + 3500; }, 5000)
      .Then([&] {
        EXPECT_EQ(bmfhDib.bfReserved1 == 1, row.lettersWork);
        EXPECT_EQ(CountInArea(kLarge, kStartColor) == kLarge.Pixels(), !row.lettersWork);
        EXPECT_EQ(nScreenState, SCREEN_COLORING);
        EXPECT_EQ(bBusy, 0);
        null_click(ClearButton().x + ClearButton().nWidth / 2, ClearButton().y + ClearButton().nHeight / 2);
      })
      .WaitUntil([] { return bmfhDib.bfReserved1 == 1 && CountInArea(kLarge, COLOR_BLANK) == kLarge.Pixels(); }, 5000)
      .Then([&] { EXPECT_EQ(EffectsStarted() > 0, row.effectsHeard); });
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ParentSettingsTest,
    testing::Values(Row{"NoFile", "", "", true, true, true},
                    Row{"Defaults", "", "[Sound]\nEffects=1\nMusic=1\n[Keys]\nLetters=1\n", true, true, true},
                    Row{"EffectsOff", "", "[Sound]\r\nEffects=0\r\n", false, true, true},
                    Row{"MusicOff", "", "[Sound]\nMusic=0\n", true, false, true},
                    Row{"LettersOff", "", "[keys]\nletters = 0\n", true, true, false},
                    Row{"NoSoundWinsOverFile", "TINTAMO_NOSOUND", "[Sound]\nEffects=1\n", false, true, true},
                    Row{"NoMusicWinsOverFile", "TINTAMO_NOMUSIC", "[Sound]\nMusic=1\n", true, false, true}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
