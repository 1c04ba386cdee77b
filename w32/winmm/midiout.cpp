// midiOut*: device 0 is the driver's synth; one open handle at a time.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <mutex>

#include "drv/audio.h"
#include "drv/drv.h"
#include "winmm/mute.h"

namespace {
const DWORD CALLBACK_TYPE_MASK = 0x00070000;

struct MidiOutState {
  // Serialises open and close. The message and reset calls read nOpen without taking it, which is
  // why nOpen is atomic.
  std::mutex lock;
  std::atomic<uintptr_t> nOpen{0};  // the handle value while open, else 0
  uintptr_t nGeneration = 0;        // so that a closed handle stays invalid after a new open
};

// Created on first use and never deleted, so it stays usable while static objects are being
// destroyed at exit.
MidiOutState& state() {
  static MidiOutState* p = new MidiOutState;
  return *p;
}

bool IsOpenHandle(HMIDIOUT hmo) { return hmo && (uintptr_t)hmo == state().nOpen; }
}  // namespace

UINT WINAPI midiOutGetNumDevs(void) {
  const DrvAudio* audio = drv().audio;
  return audio && audio->synth_available() ? 1 : 0;
}

MMRESULT WINAPI midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR dwCallback,
                            DWORD_PTR dwInstance, DWORD fdwOpen) {
  // Cleared ahead of the checks so that a failed open leaves a null handle, which IsOpenHandle
  // rejects.
  if (phmo) *phmo = nullptr;
  if (midiOutGetNumDevs() == 0)
    return uDeviceID == MIDI_MAPPER ? MIDIERR_INVALIDSETUP : MMSYSERR_BADDEVICEID;
  if (uDeviceID != 0 && uDeviceID != MIDI_MAPPER) return MMSYSERR_BADDEVICEID;
  if (!phmo) return MMSYSERR_INVALPARAM;
  if ((fdwOpen & CALLBACK_TYPE_MASK) != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  MidiOutState& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  if (s.nOpen) return MMSYSERR_ALLOCATED;
  if (!drv().audio->synth_open()) return MMSYSERR_NODRIVER;
  s.nGeneration++;
  // Runs from 0x4d00 to 0x4dff, so it is never 0, the value that means closed: the first open
  // gives 0x4d01, the next 0x4d02.
  uintptr_t nHandle = 0x4d00 + (s.nGeneration & 0xff);
  s.nOpen = nHandle;
  *phmo = (HMIDIOUT)nHandle;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutClose(HMIDIOUT hmo) {
  MidiOutState& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!IsOpenHandle(hmo)) return MMSYSERR_INVALHANDLE;
  // nOpen is cleared last, and under the lock, so a new open cannot start the synth before this
  // close has finished.
  drv().audio->synth_reset();
  drv().audio->synth_close();
  s.nOpen = 0;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg) {
  if (!IsOpenHandle(hmo)) return MMSYSERR_INVALHANDLE;
  // A muted message is dropped but still reports success; a bad handle fails either way.
  if (!MusicMuted()) drv().audio->synth_short_msg(dwMsg);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutReset(HMIDIOUT hmo) {
  if (!IsOpenHandle(hmo)) return MMSYSERR_INVALHANDLE;
  drv().audio->synth_reset();
  return MMSYSERR_NOERROR;
}
