// midiOut*: handle and device rules on the null driver, the sound of the real synth, and the
// paths without a soundfont or without an audio device on the sdl driver.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>
#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_audio.h"
#include "drv/sdl/synth.h"

namespace {
const DWORD CALLBACK_FUNCTION_FLAG = 0x00030000;

DWORD Msg(int status, int d1, int d2 = 0) { return (DWORD)(status | (d1 << 8) | (d2 << 16)); }

TEST(MidiOut, OpenRulesOnTheNullDriver) {
  drv_select(drv_null);
  EXPECT_EQ(1u, midiOutGetNumDevs());
  HMIDIOUT h = (HMIDIOUT)1;
  EXPECT_EQ((MMRESULT)MMSYSERR_INVALPARAM, midiOutOpen(nullptr, 0, 0, 0, CALLBACK_NULL));
  EXPECT_EQ((MMRESULT)MMSYSERR_BADDEVICEID, midiOutOpen(&h, 1, 0, 0, CALLBACK_NULL));
  EXPECT_EQ(nullptr, h);
  EXPECT_EQ((MMRESULT)MMSYSERR_INVALFLAG, midiOutOpen(&h, 0, 0, 0, CALLBACK_FUNCTION_FLAG));

  ASSERT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutOpen(&h, 0, 0, 0, CALLBACK_NULL));
  ASSERT_NE(nullptr, h);
  HMIDIOUT second = nullptr;
  EXPECT_EQ((MMRESULT)MMSYSERR_ALLOCATED, midiOutOpen(&second, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
  EXPECT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutClose(h));

  // A closed handle stays invalid, also after the device is opened again.
  HMIDIOUT again = nullptr;
  ASSERT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutOpen(&again, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
  EXPECT_NE(h, again);
  struct {
    HMIDIOUT handle;
    const char* what;
  } bad[] = {{nullptr, "null"}, {h, "closed"}, {(HMIDIOUT)0x1234, "made up"}};
  for (auto& b : bad) {
    EXPECT_EQ((MMRESULT)MMSYSERR_INVALHANDLE, midiOutShortMsg(b.handle, Msg(0x90, 60, 100))) << b.what;
    EXPECT_EQ((MMRESULT)MMSYSERR_INVALHANDLE, midiOutReset(b.handle)) << b.what;
    EXPECT_EQ((MMRESULT)MMSYSERR_INVALHANDLE, midiOutClose(b.handle)) << b.what;
  }
  EXPECT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutClose(again));
}

TEST(MidiOut, NullDriverRecordsMessagesWithTheirTime) {
  drv_select(drv_null);
  null_clock_set_auto_step(0);
  null_clock_set(2000);
  HMIDIOUT h;
  ASSERT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutOpen(&h, 0, 0, 0, CALLBACK_NULL));
  null_clock_advance(3);
  EXPECT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutShortMsg(h, Msg(0xC3, 12)));
  null_clock_advance(1);
  EXPECT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutShortMsg(h, Msg(0x93, 64, 0)));
  EXPECT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutReset(h));
  EXPECT_EQ((MMRESULT)MMSYSERR_NOERROR, midiOutClose(h));
  auto events = null_audio_midi();
  ASSERT_EQ(6u, events.size());  // the close resets first
  EXPECT_EQ(NullMidi::Open, events[0].kind);
  EXPECT_EQ(2000u, events[0].nTime);
  EXPECT_EQ(NullMidi::Short, events[1].kind);
  EXPECT_EQ(Msg(0xC3, 12), events[1].dwMsg);
  EXPECT_EQ(2003u, events[1].nTime);
  EXPECT_EQ(Msg(0x93, 64, 0), events[2].dwMsg);
  EXPECT_EQ(2004u, events[2].nTime);
  EXPECT_EQ(NullMidi::Reset, events[3].kind);
  EXPECT_EQ(NullMidi::Reset, events[4].kind);
  EXPECT_EQ(NullMidi::Close, events[5].kind);
}

TEST(MidiOut, WithoutSynthThereIsNoDevice) {
  drv_select(drv_null);
  null_audio_set_synth(false);
  EXPECT_EQ(0u, midiOutGetNumDevs());
  HMIDIOUT h = (HMIDIOUT)1;
  EXPECT_EQ((MMRESULT)MMSYSERR_BADDEVICEID, midiOutOpen(&h, 0, 0, 0, CALLBACK_NULL));
  EXPECT_EQ(nullptr, h);
  EXPECT_EQ((MMRESULT)MIDIERR_INVALIDSETUP, midiOutOpen(&h, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
  EXPECT_TRUE(null_audio_midi().empty());
}

// The sdl driver on SDL's dummy audio device, with a soundfont that is not there.
TEST(MidiOut, MissingSoundfontFailsTheOpen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("TINTAMO_SOUNDFONT", "/nonexistent/none.sf2", 1);
  drv_select(drv_sdl);
  EXPECT_EQ(0u, midiOutGetNumDevs());
  HMIDIOUT h;
  EXPECT_EQ((MMRESULT)MMSYSERR_BADDEVICEID, midiOutOpen(&h, 0, 0, 0, CALLBACK_NULL));
  EXPECT_EQ((MMRESULT)MMSYSERR_INVALHANDLE, midiOutShortMsg(h, Msg(0x90, 60, 100)));
}

TEST(MidiOut, NoAudioDeviceMeansNoSoundAndNoMidi) {
  setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  drv_select(drv_sdl);
  static const unsigned char tiny[] = {'R', 'I', 'F', 'F', 38, 0, 0, 0, 'W', 'A', 'V', 'E',
                                       'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                       0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0,
                                       'd', 'a', 't', 'a', 2, 0, 0, 0, 200, 60};
  EXPECT_TRUE(PlaySoundA((LPCSTR)tiny, NULL, SND_ASYNC | SND_MEMORY));  // accepted, not played
  EXPECT_TRUE(PlaySoundA(NULL, NULL, 0));
  EXPECT_EQ(0u, midiOutGetNumDevs());
  HMIDIOUT h;
  EXPECT_NE((MMRESULT)MMSYSERR_NOERROR, midiOutOpen(&h, 0, 0, 0, CALLBACK_NULL));
}

const double SILENT = 1e-4;
const double AUDIBLE = 3e-3;
const uint32_t TAIL_MS = 3000;  // long enough for a piano's release and the reverb

// The real synth rendered offline, with the system's soundfont.
class Synth : public ::testing::Test {
 protected:
  static const uint32_t RATE = 44100;
  void SetUp() override {
    unsetenv("TINTAMO_SOUNDFONT");
    if (!synth_soundfont_usable(synth_soundfont_path())) GTEST_SKIP() << "no General MIDI soundfont";
    ASSERT_TRUE(synth_start(RATE, synth_soundfont_path()));
    ASSERT_TRUE(synth_wait_loaded(20000));
  }
  void TearDown() override { synth_stop(); }

  // The next ms milliseconds, in whole blocks of the synth so that renders line up.
  static std::vector<float> Render(uint32_t ms) {
    size_t nFrames = (RATE * ms / 1000 + 63) / 64 * 64;
    std::vector<float> buf(2 * nFrames, 0.0f);
    synth_mix(buf.data(), nFrames);
    return buf;
  }
  static double Level(uint32_t ms) {  // root mean square
    auto buf = Render(ms);
    double sum = 0;
    for (float s : buf) sum += (double)s * s;
    return sqrt(sum / buf.size());
  }
  // A note on channel 0 after the setup messages, then the channel back to its start state.
  static std::vector<float> RenderNote(const std::vector<DWORD>& setup) {
    for (DWORD m : setup) synth_send(m);
    synth_send(Msg(0x90, 72, 100));
    auto out = Render(1000);
    synth_all_notes_off();
    synth_send(Msg(0xE0, 0x00, 0x40));
    synth_send(Msg(0xC0, 0));
    Render(TAIL_MS);
    return out;
  }
  // The period in frames of the left channel's tone, past the attack: the first lag whose
  // autocorrelation comes near the best one (later multiples of the period score as well).
  static int PeriodOf(const std::vector<float>& stereo) {
    const size_t from = 2 * (RATE / 10), n = 4096;
    std::vector<double> score(300, 0.0);
    double best = 0;
    for (int lag = 30; lag < 300; lag++) {
      for (size_t i = 0; i < n; i++) score[lag] += stereo[from + 2 * i] * stereo[from + 2 * (i + lag)];
      best = std::max(best, score[lag]);
    }
    int lag = 31;
    while (lag < 299 && !(score[lag] > 0.9 * best && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1])) lag++;
    return lag;
  }
};

TEST_F(Synth, NoteSoundsAndEachWayOfEndingItSilences) {
  struct {
    const char* what;
    std::vector<DWORD> before;  // sent before the note
    std::vector<DWORD> end;     // sent after the note has sounded
    bool bReset;                // then midiOutReset's all notes off
  } cases[] = {
      {"note off", {}, {Msg(0x80, 60, 64)}, false},
      {"note on with velocity 0", {}, {Msg(0x90, 60, 0)}, false},
      {"reset", {}, {}, true},
      {"reset lifts the sustain pedal", {Msg(0xB0, 64, 127)}, {Msg(0x80, 60, 64)}, true},
  };
  for (auto& c : cases) {
    for (DWORD m : c.before) synth_send(m);
    synth_send(Msg(0x90, 60, 100));
    EXPECT_GT(Level(300), AUDIBLE) << c.what;
    for (DWORD m : c.end) synth_send(m);
    if (c.bReset) synth_all_notes_off();
    Level(TAIL_MS);
    EXPECT_LT(Level(200), SILENT) << c.what;
  }
}

TEST_F(Synth, SustainHoldsANoteAfterItsNoteOff) {
  synth_send(Msg(0xC0, 19));  // church organ: sounds as long as it is held
  synth_send(Msg(0xB0, 64, 127));
  synth_send(Msg(0x90, 60, 100));
  Level(100);
  synth_send(Msg(0x80, 60, 64));
  Level(1000);
  EXPECT_GT(Level(200), AUDIBLE) << "the pedal should keep the note";
  synth_all_notes_off();
  Level(TAIL_MS);
  EXPECT_LT(Level(200), SILENT);
}

// The music's timer thread never waits for a block being rendered: a reset sent while a long
// render runs returns at once and is applied inside that render, whose end is then silent.
TEST_F(Synth, MessageSentDuringARenderDoesNotWaitForIt) {
  synth_send(Msg(0xC0, 19));  // organ: sounds as long as it is held
  for (int key : {48, 55, 60, 64, 67, 72}) synth_send(Msg(0x90, key, 110));
  const size_t nFrames = RATE * 60;
  std::vector<float> buf(2 * nFrames, 0.0f);
  std::atomic<bool> bRendered(false);
  std::thread renderer([&] {
    synth_mix(buf.data(), nFrames);
    bRendered = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_FALSE(bRendered) << "the render is too short to show anything";
  synth_all_notes_off();
  EXPECT_FALSE(bRendered) << "the reset waited for the render";
  renderer.join();
  double sum = 0;
  for (size_t i = buf.size() - 2 * RATE; i < buf.size(); i++) sum += (double)buf[i] * buf[i];
  EXPECT_LT(sqrt(sum / (2 * RATE)), SILENT) << "the reset was not applied within the render";
}

TEST_F(Synth, ChannelVolumeZeroSilencesANote) {
  synth_send(Msg(0xB0, 7, 0));
  synth_send(Msg(0x90, 60, 127));
  EXPECT_LT(Level(300), SILENT);
}

// The 14-bit bend value is data 1 (low seven bits) and data 2 (high): 0x00 0x40 is the centre;
// the top value bends up by the default range of two semitones.
TEST_F(Synth, PitchBendCentreKeepsThePitchAndTheTopBendsUp) {
  const std::vector<DWORD> flute = {Msg(0xC0, 73)};
  int plain = PeriodOf(RenderNote(flute));
  EXPECT_NEAR(44100 / 523.25, plain, 1.5);  // C5
  std::vector<DWORD> centred = flute, top = flute;
  centred.push_back(Msg(0xE0, 0x00, 0x40));
  top.push_back(Msg(0xE0, 0x7f, 0x7f));
  EXPECT_NEAR(plain, PeriodOf(RenderNote(centred)), 1);
  EXPECT_NEAR(plain / 1.1225, PeriodOf(RenderNote(top)), 1.5);
}

// A piano note fades while it is held, an organ note does not.
TEST_F(Synth, ProgramChangeChangesTheInstrument) {
  auto Fade = [](int program) {
    auto out = RenderNote({Msg(0xC0, (DWORD)program)});
    double early = 0, late = 0;
    size_t q = out.size() / 4;
    for (size_t i = 0; i < q; i++) early += fabs(out[q / 2 + i]), late += fabs(out[3 * q + i]);
    return late / early;
  };
  EXPECT_LT(Fade(0), 0.7);
  EXPECT_GT(Fade(19), 0.85);
}
}  // namespace
