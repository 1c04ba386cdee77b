// TINTAMO_NOSOUND=1 and TINTAMO_NOMUSIC=1: one kind of sound falls silent, the other plays,
// and the program does everything else as it would: the fill runs, the song is sequenced.
#include <stdlib.h>

#include "coloring_screen.h"
#include "sound/MidiPlayer.h"
#include "sound_heard.h"

namespace {

struct Quiet {
  const char* setting;
  bool effectsHeard;
  bool musicHeard;
};

void PrintTo(const Quiet& quiet, std::ostream* os) { *os << (*quiet.setting ? quiet.setting : "no setting"); }

class QuietRoomTest : public testing::TestWithParam<Quiet> {};

// A fill on the coloring screen while the song plays: what is heard, and that all else happens.
TEST_P(QuietRoomTest, SilencesOnlyItsOwnKindOfSound) {
  const Quiet& quiet = GetParam();
  if (*quiet.setting) setenv(quiet.setting, "1", 1);
  WorkFolder folder;
  WriteLayoutPages(1);
  WriteSong();
  AppScript app;
  uint32_t uFilled = 0;
  StartColoringScreen(app);
  ClickToFill(app, kLarge, 5000)  // the stripe too
      .Then([&] { uFilled = null_clock_peek(); })
      .WaitUntil([&] { return null_clock_peek() > uFilled + 2500; }, 5000)  // the song plays round
      .Then([&] {
        EXPECT_EQ(EffectsStarted() > 0, quiet.effectsHeard);
        EXPECT_EQ(NotesHeard() > 0, quiet.musicHeard);
        EXPECT_TRUE(MidiPlayer.hDevice != NULL);  // the device is open and the song sequenced
        EXPECT_TRUE(MidiPlayer.bTimerRunning);
        EXPECT_EQ(bmfhDib.bfReserved1, 0);
      })
      .WaitUntil([] { return ScreenMismatches() == 0; });
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(Settings, QuietRoomTest,
                         testing::Values(Quiet{"", true, true}, Quiet{"TINTAMO_NOSOUND", false, true},
                                         Quiet{"TINTAMO_NOMUSIC", true, false}),
                         [](const testing::TestParamInfo<Quiet>& info) {
                           return std::string(*info.param.setting ? info.param.setting : "NoSetting");
                         });

// Only the value 1 switches a sound off.
TEST(QuietRoomValueTest, OtherValuesLeaveTheEffectsOn) {
  setenv("TINTAMO_NOSOUND", "0", 1);
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  ClickToFill(app, kSmall)
      .Then([] { EXPECT_GT(EffectsStarted(), 0); });
  app.Run();
}

}  // namespace
