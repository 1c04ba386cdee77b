// The 38 clips held from start-up, and what playing a clip that is not there does.
#include <string.h>

#include "coloring_screen.h"

namespace {

TEST(SoundEffectsTest, AllClipsAreHeldFromStartUpAndAMissingOneOnlyStops) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; }).Then([] {
    // Sound numbers start at 1, so slot 0 stays null.
    EXPECT_EQ(lpWave[0], nullptr);
    for (int n = 1; n <= NUM_SOUNDS; n++) {
      ASSERT_NE(lpWave[n], nullptr) << n;
      EXPECT_EQ(memcmp(lpWave[n], "RIFF", 4), 0) << n;
      // Bytes 4 to 7 hold the RIFF chunk size, so the form type is at offset 8.
      EXPECT_EQ(memcmp((const char*)lpWave[n] + 8, "WAVE", 4), 0) << n;
      // Compares addresses, not contents: no two numbers may share a clip.
      for (int m = 1; m < n; m++) EXPECT_NE(lpWave[m], lpWave[n]) << m << " " << n;
    }
    null_audio_clear_events();
    PlayWave(SOUND_CLICK);
    LoopWave(SOUND_FILL_LOOP);
    StopWave();
    LPCVOID lpSaved = lpWave[5];
    lpWave[5] = NULL;
    PlayWave(5);
    // Put back before the checks, since a failed ASSERT leaves this step early.
    lpWave[5] = lpSaved;
    std::vector<Heard> heard = EffectsHeard();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].kind, NullEffect::Play);
    EXPECT_EQ(heard[0].nSound, SOUND_CLICK);
    EXPECT_EQ(heard[1].kind, NullEffect::Loop);
    EXPECT_EQ(heard[1].nSound, SOUND_FILL_LOOP);
    EXPECT_EQ(heard[2].kind, NullEffect::Stop);
    // PlayWave(5) found a null clip: its one event is a Stop, with no Play after it.
    EXPECT_EQ(heard[3].kind, NullEffect::Stop);
  });
  app.Run();
}

}  // namespace
