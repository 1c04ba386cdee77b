// The steps of colouring of each page (a fill, a clear), kept for undo and redo for the whole run.
// A step holds only what it changed: runs of pixels with their colour before and after, and the
// blank flag before and after.
#pragma once

#include <windows.h>

const int PAGE_STEPS_KEPT = 50;  // per page; a newer step makes the oldest go

// Notes the page image as it stands, before a change of the page of nCurrentPage.
void BeginPageStep();
// What changed since BeginPageStep becomes the newest step of its page; the steps undone before
// it go. Nothing is kept when the image no longer holds that page or nothing changed.
void EndPageStep();
// The page image is replaced (a page turn): the step under way keeps nothing.
void CancelPageStep();
// Puts the page image back as it was before its newest step still done (UndoPageStep) or as the
// oldest step undone left it (RedoPageStep). FALSE when there is no such step, or when the image
// is not what the steps left (the page file was changed meanwhile): its steps are then forgotten.
BOOL UndoPageStep();
BOOL RedoPageStep();
