#include "ui/DialogSwitch.h"

#include "shell/Settings.h"

static HHOOK hFilter = NULL;

static BOOL IsPress(UINT message) { return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK; }

// Enter in a dialog: the push button with the focus, else OK; posted, as the click is taken
// inside the box's own loop.
static void AnswerAsEnter(HWND hDlg) {
  int nId = IDOK;
  HWND hFocus = GetFocus();
  if (hFocus && IsChild(hDlg, hFocus) &&
      (SendMessageA(hFocus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
    nId = GetDlgCtrlID(hFocus);
  PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, nId));
}

// A click in the box the loop runs (the active window) goes no further.
static LRESULT CALLBACK FilterClick(int nCode, WPARAM wParam, LPARAM lParam) {
  const MSG* lpMsg = (const MSG*)lParam;
  if (nCode == MSGF_DIALOGBOX && IsPress(lpMsg->message)) {
    HWND hDlg = GetActiveWindow();
    if (hDlg && (lpMsg->hwnd == hDlg || IsChild(hDlg, lpMsg->hwnd))) {
      AnswerAsEnter(hDlg);
      return TRUE;
    }
  }
  return CallNextHookEx(hFilter, nCode, wParam, lParam);
}

DialogSwitch::DialogSwitch() {
  if (Settings.nAccess == ACCESS_SCAN) hFilter = SetWindowsHookExA(WH_MSGFILTER, FilterClick, NULL, GetCurrentThreadId());
}

DialogSwitch::~DialogSwitch() {
  if (hFilter) UnhookWindowsHookEx(hFilter);
  hFilter = NULL;
}

BOOL DialogSwitchOnDisabled(HWND hwnd, LPARAM lParam) {
  if (!hFilter || (short)LOWORD(lParam) != HTERROR || !IsPress(HIWORD(lParam)) || IsWindowEnabled(hwnd)) return FALSE;
  HWND hDlg = GetActiveWindow();
  if (!hDlg || hDlg == hwnd) return FALSE;
  AnswerAsEnter(hDlg);
  return TRUE;
}
