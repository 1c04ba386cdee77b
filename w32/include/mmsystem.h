// Windows multimedia: sounds, MIDI output and the multimedia timer.
#pragma once

#include <windows.h>

// Declares sound playing, MIDI output and the multimedia timer. An MMRESULT of zero means success,
// and MIDI and timer errors count from bases of their own, so that the codes stay distinct. The
// handle from midiOutOpen goes to the message, reset and close calls.
typedef UINT MMRESULT;

#define MMSYSERR_BASE 0
#define MMSYSERR_NOERROR 0
#define MMSYSERR_BADDEVICEID (MMSYSERR_BASE + 2)
#define MMSYSERR_ALLOCATED (MMSYSERR_BASE + 4)
#define MMSYSERR_INVALHANDLE (MMSYSERR_BASE + 5)
#define MMSYSERR_NODRIVER (MMSYSERR_BASE + 6)
#define MMSYSERR_INVALFLAG (MMSYSERR_BASE + 10)
#define MMSYSERR_INVALPARAM (MMSYSERR_BASE + 11)

#define MIDIERR_BASE 64
#define MIDIERR_INVALIDSETUP (MIDIERR_BASE + 5)

#define TIMERR_BASE 96
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO (TIMERR_BASE + 1)

// PlaySoundA
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
// pszSound then points to the sound data itself, which must stay in place while an asynchronous
// sound plays.
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008

BOOL WINAPI PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);

// MIDI output
DECLARE_HANDLE(HMIDIOUT);
typedef HMIDIOUT* LPHMIDIOUT;

#define MIDI_MAPPER ((UINT)-1)
#define CALLBACK_NULL 0x00000000L

UINT WINAPI midiOutGetNumDevs(void);
MMRESULT WINAPI midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR dwCallback,
                            DWORD_PTR dwInstance, DWORD fdwOpen);
MMRESULT WINAPI midiOutClose(HMIDIOUT hmo);
// The status byte is lowest, then the data bytes: 0x007F3C90 is note on, channel 0, note 60,
// velocity 127.
MMRESULT WINAPI midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg);
MMRESULT WINAPI midiOutReset(HMIDIOUT hmo);

// Multimedia timer
typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *LPTIMECAPS;

typedef void(CALLBACK TIMECALLBACK)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                    DWORD_PTR dw2);
typedef TIMECALLBACK* LPTIMECALLBACK;

#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod);
MMRESULT WINAPI timeEndPeriod(UINT uPeriod);
// Returns the timer's id for timeKillEvent, not an error code; zero means failure.
MMRESULT WINAPI timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc,
                             DWORD_PTR dwUser, UINT fuEvent);
MMRESULT WINAPI timeKillEvent(UINT uTimerID);
// Milliseconds in 32 bits wrap after about 49.7 days, so compare times by unsigned difference.
DWORD WINAPI timeGetTime(void);
