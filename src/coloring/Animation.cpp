/*
 * Paces a spread over the page and keeps messages moving while it runs. StartAnimation resets the
 * shared static state, so it must come before the steps; each step then reads the tick, may draw a
 * frame and may dispatch one message. A command that has to wait hurries the spread, which skips
 * its remaining frames, and is posted by ReleaseInputAfterAnimation once the input is back.
 */
#include "coloring/Animation.h"

#include "coloring/PointerInput.h"
#include "pages/KeptPages.h"
#include "pages/PageStore.h"
#include "shell/Process.h"
#include "sound/SoundEffects.h"
#include "ui/Keyboard.h"

const DWORD LOOP_SOUND_DELAY = 450;  // ms from the start of an animation to its loop sound

static DWORD dwPrevFrameTick;
static DWORD dwLatestTick;
static DWORD dwLoopDeadline;
static BOOL bLoopStarted;
static BOOL bRunning;
static BOOL bHurried;
static DWORD dwMessageTick;  // the latest tick when the queue was last looked at
static SpreadRest restRunning;
static WORD wBlankFlagAtEnd;
static int nCommandAfter;  // posted once the spread is over; 0 for none

const int NUM_UNDO_KEYS = sizeof(UNDO_KEYS) / sizeof(UNDO_KEYS[0]);
static BOOL bUndoKeyDown[NUM_UNDO_KEYS];

static BOOL KeyDownNow(int vk) { return GetAsyncKeyState(vk) < 0; }

// Only a key that goes down during the spread counts, not one held since before it.
static void NoteUndoKeys() {
  for (int i = 0; i < NUM_UNDO_KEYS; i++) bUndoKeyDown[i] = KeyDownNow(UNDO_KEYS[i]);
}

static void WatchUndoKeys() {
  for (int i = 0; i < NUM_UNDO_KEYS; i++) {
    BOOL bDown = KeyDownNow(UNDO_KEYS[i]);
    // Only the change from up to down counts, so a key held over many looks gives one command.
    if (bDown && !bUndoKeyDown[i]) {
      int nId = UndoCommandOfKey(UNDO_KEYS[i], KeyDownNow(VK_CONTROL), KeyDownNow(VK_SHIFT));
      if (nId) PostAfterAnimation(nId);
    }
    bUndoKeyDown[i] = bDown;
  }
}

void ShowPage() {
  HDC hdc = GetDC(hWndMain);
  BlitPage(hdc);
  ReleaseDC(hWndMain, hdc);
}

void StartAnimation() {
  bRunning = TRUE;
  bHurried = FALSE;
  bLoopStarted = FALSE;
  dwLatestTick = GetTickCount();
  dwPrevFrameTick = dwLatestTick;
  // For a start at tick 10000 the deadline is 10450, so the loop sound starts at the first frame
  // drawn from 10451 on.
  dwLoopDeadline = dwLatestTick + LOOP_SOUND_DELAY;
  dwMessageTick = dwLatestTick;
  restRunning = {};
  nCommandAfter = 0;
  NoteUndoKeys();
}

void ReadAnimationTick() {
  dwLatestTick = GetTickCount();
}

void AnimationFrame(int nLoopSound) {
  if (bHurried) return;
  while (dwLatestTick - dwPrevFrameTick < 1) dwLatestTick = GetTickCount();
  dwPrevFrameTick = dwLatestTick;
  if (!bLoopStarted && dwLatestTick > dwLoopDeadline) {
    LoopWave(nLoopSound);
    bLoopStarted = TRUE;
  }
  ShowPage();
}

void EndAnimation() {
  ShowPage();
  if (bLoopStarted) StopWave();
  bRunning = FALSE;
  // The rest points at a local of the spread function, which has returned by now, so it must not
  // be run again.
  restRunning = {};
}

BOOL AnimationRunning() { return bRunning; }

void HurryAnimation() { bHurried = TRUE; }

void PostAfterAnimation(int nId) {
  // There is one slot: a later command replaces an earlier one.
  nCommandAfter = nId;
  HurryAnimation();
}

void SetAnimationRest(SpreadRest rest, WORD wBlankFlagAfter) {
  restRunning = rest;
  wBlankFlagAtEnd = wBlankFlagAfter;
}

void FinishAnimationNow() {
  if (!bRunning || !restRunning.fnRun) return;
  SpreadRest rest = restRunning;
  // Cleared before the run, so a second call during the same spread returns at once; the run
  // empties the queue that the spread's loop tests.
  restRunning = {};
  HurryAnimation();
  rest.fnRun(rest.lpRest);
  bmfhDib.bfReserved1 = wBlankFlagAtEnd;
  NotePageChanged();
}

BOOL PassOneMessage() {
  // A hurried spread takes no more messages and stops only if the page buffer is gone.
  if (bHurried) return lpDib != NULL;
  WatchUndoKeys();
  if (bHurried) return TRUE;
  MSG msg;
  if (!PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) return TRUE;
  if (msg.message == WM_QUIT) {
    PostQuitMessage((int)msg.wParam);
    return FALSE;
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return lpDib != NULL;  // the page buffers go with the main window
}

BOOL PassOneMessageOnNewTick() {
  if (!bHurried && dwLatestTick == dwMessageTick) return TRUE;
  dwMessageTick = dwLatestTick;
  return PassOneMessage();
}

// The last key message before WM_UNICHAR: Windows headers of XP and later give WM_KEYLAST as 0x109.
static const UINT KEY_MESSAGES_LAST = 0x108;

static void DiscardMessages(HWND hwnd, UINT uFirst, UINT uLast) {
  MSG msg;
  while (PeekMessageA(&msg, hwnd, uFirst, uLast, PM_REMOVE)) {
  }
}

void DiscardQueuedInput(HWND hwnd) {
  DiscardMessages(hwnd, WM_KEYFIRST, KEY_MESSAGES_LAST);
  DiscardMessages(hwnd, WM_MOUSEFIRST, WM_MBUTTONDBLCLK);
}

void PostCursorUpdate(HWND hwnd) {
  GetCursorPos(&ptMouse);
  PostMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(ptMouse.x, ptMouse.y));
}

void HoldInput() {
  hCurCurrent = hCurWait;
  SetCursor(hCurCurrent);
  EnableWindow(hWndMain, FALSE);
}

void ReleaseInput() {
  EnableWindow(hWndMain, TRUE);
  DiscardQueuedInput(hWndMain);
  // This must follow the discard, which would remove the posted mouse move.
  PostCursorUpdate(hWndMain);
}

void ReleaseInputAfterAnimation(HWND hwnd, WORD wBlankFlag) {
  bmfhDib.bfReserved1 = wBlankFlag;
  NotePageChanged();
  ReleaseInput();
  SetFocus(hwnd);
  // Posted, not sent, so the command is handled after the caller's EndPageStep.
  if (nCommandAfter) PostMessageA(hWndMain, WM_COMMAND, nCommandAfter, 0);
  nCommandAfter = 0;
}
