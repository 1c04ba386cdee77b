// What the fill and the clear share while they animate: the pacing of frames on the tick count,
// the looping sound of a long animation, the drawing of a frame and the message let through
// after each step; and the clean-up of the input once an animation is over.
#pragma once

#include <windows.h>

#include "coloring/Spread.h"

// Notes the start tick; the loop sound is not started yet.
void StartAnimation();
// Reads the tick count into the latest tick.
void ReadAnimationTick();
// Waits until the tick count differs from the previous frame's, starts nLoopSound once more than
// 450 ms have passed since the start, and draws the page.
void AnimationFrame(int nLoopSound);
// Draws the last frame and stops the loop sound if it was started.
void EndAnimation();
// TRUE from StartAnimation to EndAnimation.
BOOL AnimationRunning();
// The rest of the running spread goes at once: no more frames and no messages let through.
void HurryAnimation();
// Notes the rest of the spread just started and the blank flag the page has once it is done.
void SetAnimationRest(SpreadRest rest, WORD wBlankFlagAfter);
// From inside a step of the running spread (a handler of a message it let through): runs the rest
// of the spread now and sets the page's blank flag, so the page is whole when this returns; the
// spread's own loop then ends at once.
void FinishAnimationNow();
// Command nId of the main window waits for the running spread: the spread goes at once, and the
// command is posted when the page is whole (ReleaseInputAfterAnimation).
void PostAfterAnimation(int nId);
// Draws the page image into the main window now.
void ShowPage();
// Dispatches one waiting message, if any, and watches the undo keys, which the disabled window
// does not take: a new press of one is PostAfterAnimation of its command. FALSE when the animation must stop: the quit message
// (posted again for the main loop) or the main window destroyed, page buffers and all.
BOOL PassOneMessage();
// PassOneMessage, but only when the latest tick differs from the one at the last look (the
// start tick at first): the fill steps far more often than the queue needs looking at, and a
// look costs a server round trip on some systems.
BOOL PassOneMessageOnNewTick();

// The hourglass shows and the main window takes no input: while a fill, a clear or a print job runs.
void HoldInput();
// Gives the input back: the main window enabled, its queued input thrown away, the cursor brought
// up to date.
void ReleaseInput();
// ReleaseInput at the end of a fill or a clear, which also sets the page's blank flag and gives
// the focus to hwnd.
void ReleaseInputAfterAnimation(HWND hwnd, WORD wBlankFlag);

// Removes the key messages and then the mouse messages queued for hwnd.
void DiscardQueuedInput(HWND hwnd);
// Posts hwnd a mouse move at the pointer's place (ptMouse), so that it shows the right cursor.
void PostCursorUpdate(HWND hwnd);
