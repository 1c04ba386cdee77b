// The sdl driver's device end to end, captured by SDL's disk driver: an effect and a note
// arrive mixed in one stream of 32-bit float stereo frames at 48 kHz.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "drv/audio.h"
#include "drv/drv.h"
#include "drv/sdl/synth.h"

namespace {
const int RATE = 48000;

std::vector<uint8_t> SineWave(double hz, double amp, double seconds) {
  const uint32_t nRate = 22050, nFrames = (uint32_t)(nRate * seconds);
  std::vector<uint8_t> v;
  auto put = [&v](uint32_t x, int n) {
    for (int i = 0; i < n; i++) v.push_back((uint8_t)(x >> (8 * i)));
  };
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  put(36 + 2 * nFrames, 4);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(1, 2), put(nRate, 4), put(2 * nRate, 4), put(2, 2), put(16, 2);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  put(2 * nFrames, 4);
  for (uint32_t i = 0; i < nFrames; i++)
    put((uint16_t)(int16_t)lround(amp * 32767 * sin(2 * M_PI * hz * i / nRate)), 2);
  return v;
}

long FramesIn(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long)(st.st_size / 8) : 0;
}

TEST(SdlAudio, EffectAndMusicShareTheDiskCapture) {
  if (!synth_soundfont_usable(synth_soundfont_path())) GTEST_SKIP() << "no General MIDI soundfont";
  std::string path = "/tmp/winmm_capture_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  drv_select(drv_sdl);

  HMIDIOUT h;
  ASSERT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutOpen(&h, 0, 0, 0, CALLBACK_NULL));
  ASSERT_TRUE(synth_wait_loaded(20000));
  auto tone = SineWave(441, 0.5, 0.25);
  long nEffectAt = FramesIn(path);
  ASSERT_TRUE(PlaySoundA((LPCSTR)tone.data(), NULL, SND_ASYNC | SND_MEMORY));
  Sleep(350);
  long nNoteAt = FramesIn(path);
  midiOutShortMsg(h, 0x644890);  // note 72 on, velocity 100, channel 0
  Sleep(400);
  long nNoteEnd = FramesIn(path);
  midiOutReset(h);
  midiOutClose(h);
  drv().audio->shutdown();

  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  std::vector<float> capture;
  float frame[2];
  while (fread(frame, sizeof frame, 1, f) == 1) capture.push_back(frame[0]);
  fclose(f);
  unlink(path.c_str());
  ASSERT_GT(nNoteEnd, nNoteAt);
  ASSERT_GE((long)capture.size(), nNoteEnd);

  // The tone: its level and its pitch (zero crossings), at the device's rate.
  const long nSlack = 4096;  // what SDL may hold back between our call and the file
  float peak = 0;
  int nCrossings = 0;
  long nFrom = nEffectAt + nSlack, nTo = std::min(nEffectAt + RATE / 4, nNoteAt) - 1;
  ASSERT_GT(nTo - nFrom, RATE / 10);
  for (long i = nFrom; i < nTo; i++) {
    peak = std::max(peak, fabsf(capture[i]));
    nCrossings += (capture[i] < 0) != (capture[i + 1] < 0);
  }
  EXPECT_NEAR(0.5, peak, 0.03);
  double hz = nCrossings / 2.0 / ((nTo - nFrom) / (double)RATE);
  EXPECT_NEAR(441, hz, 10);

  // The note after it, well above silence.
  double sum = 0;
  for (long i = nNoteAt + nSlack; i < nNoteEnd; i++) sum += capture[i] * capture[i];
  EXPECT_GT(sqrt(sum / (nNoteEnd - nNoteAt - nSlack)), 3e-3);
}

// Whether the capture holds a frame well above silence.
bool ToneIn(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  float v;
  while (in.read((char*)&v, sizeof v))
    if (fabsf(v) > 0.05f) return true;
  return false;
}

bool RealTimeAllowed() {
  bool bAllowed = false;
  std::thread([&bAllowed] {
    sched_param param = {};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    bAllowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
  }).join();
  return bAllowed;
}

// The scheduling policy of this process's thread whose name starts with prefix; -1 if none.
int PolicyOfThread(const std::string& prefix) {
  DIR* tasks = opendir("/proc/self/task");
  int policy = -1;
  while (dirent* e = tasks ? readdir(tasks) : nullptr) {
    std::string comm;
    std::getline(std::ifstream(std::string("/proc/self/task/") + e->d_name + "/comm"), comm);
    if (comm.compare(0, prefix.size(), prefix) == 0) policy = sched_getscheduler(atoi(e->d_name));
  }
  if (tasks) closedir(tasks);
  return policy;
}

// The thread that fills the device's buffers is as timely as the music's timer where the system
// allows a real-time class: on a busy machine an ordinary one is woken too late for the buffer.
TEST(SdlAudio, BufferThreadRunsInTheRealTimeClassWhereAllowed) {
  if (!RealTimeAllowed()) GTEST_SKIP() << "this user gets no real-time class";
  std::string path = "/tmp/winmm_class_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  drv_select(drv_sdl);
  auto tone = SineWave(441, 0.5, 0.1);
  ASSERT_TRUE(PlaySoundA((LPCSTR)tone.data(), NULL, SND_ASYNC | SND_MEMORY));
  // The device writes silence before its first buffer is filled: wait for the tone itself.
  for (int i = 0; i < 200 && !ToneIn(path); i++) Sleep(10);
  ASSERT_TRUE(ToneIn(path));
  EXPECT_EQ(SCHED_FIFO, PolicyOfThread("SDLAudio"));
  drv().audio->shutdown();
  unlink(path.c_str());
}
}  // namespace
