#include "coloring/Undo.h"

#include "coloring/Animation.h"
#include "pages/KeptPages.h"
#include "pages/PageSteps.h"
#include "shell/Process.h"
#include "sound/SoundEffects.h"
#include "shell/ButtonRecord.h"

// The page shown at once as the step left it, stored like a fill; a step asked for while a
// spread runs waits for it to end.
static LRESULT TakeStep(HWND hwnd, int nId, BOOL (*lpfnStep)(), int nSound) {
  if (nScreenState != SCREEN_COLORING) return 0;
  if (AnimationRunning()) {
    PostAfterAnimation(nId);
    return 0;
  }
  if (lpfnStep()) {
    NotePageChanged();
    PlayWave(nSound);
    ShowPage();
  }
  SetFocus(hwnd);
  return 0;
}

LRESULT OnUndo(HWND hwnd) { return TakeStep(hwnd, IDC_UNDO, UndoPageStep, SOUND_CLEAR); }

LRESULT OnRedo(HWND hwnd) { return TakeStep(hwnd, IDC_REDO, RedoPageStep, SOUND_CLICK); }
