// MessageBoxA and MessageBeep: the driver shows the box; its owner takes no input meanwhile.
#include "drv/drv.h"
#include "drv/video.h"
#include "user32/queue.h"

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  const DrvVideo* video = drv().video;
  if (!video) return 0;
  Window* owner = window_top_level(window_from_handle(hWnd));
  // The box is modal: its owner (or with MB_TASKMODAL every window) is disabled while it shows.
  std::vector<HWND> disabled;
  for (Window* t : top_levels()) {
    bool affected = (uType & MB_TASKMODAL) ? true : t == owner;
    if (affected && !(t->style & WS_DISABLED)) disabled.push_back(t->hwnd);
  }
  for (HWND h : disabled) EnableWindow(h, FALSE);
  int answer = video->message_box(lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType);
  for (HWND h : disabled) EnableWindow(h, TRUE);
  if (owner && window_from_handle(owner->hwnd)) SetFocus(owner->hwnd);
  return answer;
}

BOOL WINAPI MessageBeep(UINT uType) {
  if (const DrvVideo* video = drv().video) video->beep();
  return TRUE;
}
