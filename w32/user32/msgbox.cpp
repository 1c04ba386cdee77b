// MessageBoxA and MessageBeep: the driver shows the box; its owner takes no input meanwhile.
#include "drv/drv.h"
#include "drv/video.h"
#include "user32/queue.h"

namespace {
// The buttons of a box type, and the answer of a run in which nobody can choose: OK where there
// is one, No for a yes/no question, else Cancel.
struct BoxLayout {
  DrvBoxButton buttons[3];
  int count;
  int unattended;
};

const BoxLayout& layout_of(UINT uType) {
  static const BoxLayout kOk = {{{IDOK, "OK"}}, 1, IDOK};
  static const BoxLayout kOkCancel = {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, 2, IDOK};
  static const BoxLayout kAbortRetryIgnore = {{{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}, 3, IDCANCEL};
  static const BoxLayout kYesNoCancel = {{{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}, 3, IDCANCEL};
  static const BoxLayout kYesNo = {{{IDYES, "Yes"}, {IDNO, "No"}}, 2, IDNO};
  static const BoxLayout kRetryCancel = {{{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}, 2, IDCANCEL};
  switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL: return kOkCancel;
    case MB_ABORTRETRYIGNORE: return kAbortRetryIgnore;
    case MB_YESNOCANCEL: return kYesNoCancel;
    case MB_YESNO: return kYesNo;
    case MB_RETRYCANCEL: return kRetryCancel;
  }
  return kOk;
}

// Esc takes Cancel, or the only button.
int escape_of(const BoxLayout& layout) {
  for (int i = 0; i < layout.count; ++i)
    if (layout.buttons[i].id == IDCANCEL) return i;
  return layout.count == 1 ? 0 : -1;
}

DrvBoxIcon icon_of(UINT uType) {
  if ((uType & MB_ICONMASK) == MB_ICONHAND) return DRV_BOX_ERROR;
  if ((uType & MB_ICONMASK) == MB_ICONEXCLAMATION) return DRV_BOX_WARNING;
  return DRV_BOX_INFORMATION;
}
}  // namespace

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
  const BoxLayout& layout = layout_of(uType);
  DrvMessageBox box = {lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType, icon_of(uType),
                       layout.buttons, layout.count, escape_of(layout), layout.unattended};
  int answer = video->message_box(&box);
  for (HWND h : disabled) EnableWindow(h, TRUE);
  if (owner && window_from_handle(owner->hwnd)) SetFocus(owner->hwnd);
  return answer;
}

BOOL WINAPI MessageBeep(UINT uType) {
  if (const DrvVideo* video = drv().video) video->beep();
  return TRUE;
}
