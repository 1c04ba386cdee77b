// The music's two threads on the real multimedia timer: the user-interface thread deactivates and
// reactivates the program in a tight loop while the timer thread plays a short song and reloads it
// at every end. Built with the thread or address sanitizer this shows any access to the song or
// the reader's buffers that the two threads do not take turns at.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <windows.h>

#include "drv/audio.h"
#include "drv/drv.h"
#include "drv/null/null_audio.h"
#include "sound/MidiPlayer.h"
#include "sound/MusicControl.h"
#include "work_folder.h"

namespace {

std::atomic<long> g_nMessages(0);
std::atomic<long> g_nResets(0);

void CountMessage(uint32_t) { g_nMessages++; }
void CountReset() { g_nResets++; }

// Timers of the SDL driver (a thread of their own, 1 ms apart), a MIDI output that only counts,
// the null driver's clock so that the player's settling sleeps cost nothing.
DrvAudio g_audio;
Driver g_driver;

void SelectDriver() {
  g_audio = *drv_null.audio;
  g_audio.synth_short_msg = CountMessage;
  g_audio.synth_reset = CountReset;
  g_audio.timer_start = drv_sdl.audio->timer_start;
  g_audio.timer_stop = drv_sdl.audio->timer_stop;
  g_driver = {"threads", drv_null.clock, NULL, &g_audio, NULL, NULL, NULL};
  drv_select(g_driver);
}

// Division 1: a note at each of ticks 0, 1 and 2, then End of Track, so that the song ends and is
// reloaded on the timer thread every few milliseconds.
void WriteShortSong() {
  const unsigned char bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 1,
                                 'M', 'T', 'r', 'k', 0, 0, 0, 16,
                                 0x00, 0x90, 0x3C, 0x40, 0x01, 0x90, 0x3E, 0x40, 0x01, 0x90, 0x40, 0x40,
                                 0x00, 0xFF, 0x2F, 0x00};
  std::ofstream("kroma7.mid", std::ios::binary).write((const char*)bytes, sizeof(bytes));
}

TEST(FaultMusicThreadsTest, ActivationTogglesAgainstTheRealTimerThread) {
  WorkFolder folder;
  WriteShortSong();
  SelectDriver();
  StartMusic(SongFiles, NULL);
  ASSERT_NE(MidiPlayer.hDevice, (HMIDIOUT)NULL);
  g_nMessages = 0;  // the program changes of the device's set-up

  std::mt19937 random(7);
  const int kToggles = 2000;
  const long kPlayedEnough = 100;  // messages; a busy machine may need more toggles to get there
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  OnActivateApp(TRUE);
  for (int i = 0; i < kToggles || (g_nMessages <= kPlayedEnough && std::chrono::steady_clock::now() < give_up); i++) {
    // Mostly back to back; now and then long enough for callbacks and reloads to run.
    if (i % 8 == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    OnActivateApp(FALSE);
    EXPECT_FALSE(MidiPlayer.bTimerRunning);
    EXPECT_EQ(MidiPlayer.song.lpTracks, nullptr);
    OnActivateApp(TRUE);
    ASSERT_TRUE(MidiPlayer.bTimerRunning);
  }
  OnActivateApp(FALSE);
  const long nMessages = g_nMessages;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(g_nMessages, nMessages) << "notes sent after the music was stopped";
  EXPECT_GT(nMessages, kPlayedEnough) << "the timer thread hardly ran";
  EXPECT_GE(g_nResets, kToggles) << "every stop resets the device";
  CloseMusic();
}

}  // namespace
