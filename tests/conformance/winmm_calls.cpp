// Multimedia timer, PlaySoundA and midiOut results that do not depend on the machine's devices.
#include <windows.h>
#include <mmsystem.h>

#include <stdio.h>

// Prints the return value of each timer, sound and MIDI call under a label, so that runs can be
// compared as text. Most calls pass a null, zero or unknown argument. The two live timers share
// Tick and nCalls: WinMain starts one, sleeps while it ticks, kills it from outside and then reads
// the count.
static volatile LONG nCalls;
// 999 stays in the printed line if the third tick never comes.
static MMRESULT selfKill = 999, selfKillAgain = 999;

static void CALLBACK Tick(UINT uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
  LONG n = ++nCalls;  // only the timer thread writes it
  // The one-shot timer passes 0 as dwUser, so it never kills itself.
  if (dwUser == 1 && n == 3) {
    selfKill = timeKillEvent(uTimerID);
    selfKillAgain = timeKillEvent(uTimerID);
  }
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  TIMECAPS tc = {};
  MMRESULT r = timeGetDevCaps(&tc, sizeof tc);
  printf("caps %u min %u\n", r, tc.wPeriodMin);
  printf("caps-null %u\n", timeGetDevCaps(NULL, sizeof tc));
  printf("caps-short %u\n", timeGetDevCaps(&tc, sizeof tc - 1));
  printf("begin0 %u\n", timeBeginPeriod(0));
  printf("begin1 %u\n", timeBeginPeriod(1));
  printf("end1 %u\n", timeEndPeriod(1));
  printf("end0 %u\n", timeEndPeriod(0));
  printf("set-delay0 %u\n", timeSetEvent(0, 0, Tick, 0, TIME_PERIODIC));
  printf("kill-unknown %u\n", timeKillEvent(54321));

  UINT id = timeSetEvent(1, 0, Tick, 1, TIME_PERIODIC);
  printf("set %s\n", id ? "id" : "0");
  Sleep(100);
  // Tick has by now killed this timer from inside, so r is the result for an id already ended.
  r = timeKillEvent(id);
  printf("self-kill %u again %u calls %d outside-after %u\n", selfKill, selfKillAgain, (int)nCalls, r);
  nCalls = 0;
  id = timeSetEvent(5, 0, Tick, 0, TIME_ONESHOT);
  Sleep(50);
  r = timeKillEvent(id);
  printf("oneshot calls %d kill-after %u\n", (int)nCalls, r);

  // The form type is "AVI " instead of "WAVE". Static, because SND_ASYNC with SND_MEMORY may read
  // the bytes after the call returns.
  static const unsigned char notWave[] = "RIFF\x04\0\0\0AVI ";
  printf("ps-stop %d\n", PlaySoundA(NULL, NULL, 0));
  printf("ps-not-wave-async %d\n", PlaySoundA((LPCSTR)notWave, NULL, SND_ASYNC | SND_MEMORY));
  printf("ps-not-wave-sync %d\n", PlaySoundA((LPCSTR)notWave, NULL, SND_MEMORY | SND_NODEFAULT));
  printf("ps-stop-again %d\n", PlaySoundA(NULL, NULL, 0));

  printf("midi-short-null %u\n", midiOutShortMsg(NULL, 0x403c90));
  printf("midi-reset-null %u\n", midiOutReset(NULL));
  printf("midi-close-null %u\n", midiOutClose(NULL));
  printf("midi-open-bad-id %u\n", midiOutOpen(NULL, 7, 0, 0, CALLBACK_NULL));
  return 0;
}
