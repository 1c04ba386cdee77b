// The message filter hook (WH_MSGFILTER) in a message box's modal loop: it is asked with
// MSGF_DIALOGBOX before the loop handles a message, a message it takes goes no further, the next
// hook of the chain is reached through CallNextHookEx, and an unhooked filter is asked no more.
// The presses are posted to the box's focused button from the owner's timer, which the box's
// loop dispatches.
#include <windows.h>

#include <stdio.h>

static HWND hMain;
static HHOOK hFirst, hSecond;
static bool bTake;         // the second hook takes the presses and answers Cancel
static int nSeenByFirst;   // presses the first hook was asked about
static int nSeenBySecond;
static bool bPosted;
static int nOwnerTimerCode = -1;

static bool IsPress(UINT message) { return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP; }

static LRESULT CALLBACK FirstFilter(int nCode, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = (const MSG*)lParam;
  if (IsPress(msg->message)) nSeenByFirst++;
  return CallNextHookEx(hFirst, nCode, wParam, lParam);
}

// Set last: asked first.
static LRESULT CALLBACK SecondFilter(int nCode, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = (const MSG*)lParam;
  if (msg->message == WM_TIMER && msg->hwnd == hMain && nOwnerTimerCode < 0) nOwnerTimerCode = nCode;
  if (IsPress(msg->message)) {
    nSeenBySecond++;
    if (nSeenBySecond == 1) printf("  press seen with code %d, on the box's button %d\n", nCode, GetDlgCtrlID(msg->hwnd));
    if (bTake) {
      if (msg->message == WM_LBUTTONUP) PostMessageA(GetActiveWindow(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 1;
    }
  }
  return CallNextHookEx(hSecond, nCode, wParam, lParam);
}

static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    HWND box = GetActiveWindow();
    if (bPosted || !box || box == hMain) return 0;
    bPosted = true;
    // A click on the button with the focus (OK).
    HWND button = GetFocus();
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    return 0;
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

static void Box(const char* name, bool bTakePresses) {
  printf("%s:\n", name);
  bTake = bTakePresses;
  bPosted = false;
  nSeenByFirst = nSeenBySecond = 0;
  nOwnerTimerCode = -1;
  int answer = MessageBoxA(hMain, "A click on OK.", "Tintamo", MB_OKCANCEL);
  printf("  answer %d, presses seen by the first hook %d, by the second %d, owner's timer code %d\n", answer,
         nSeenByFirst, nSeenBySecond, nOwnerTimerCode);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = hInstance;
  wc.lpszClassName = "ProbeMain";
  RegisterClassA(&wc);
  hMain = CreateWindowExA(0, "ProbeMain", "probe", WS_POPUP, 0, 0, 800, 600, NULL, NULL, hInstance, NULL);
  ShowWindow(hMain, SW_SHOWNORMAL);
  SetTimer(hMain, 1, 20, NULL);

  hFirst = SetWindowsHookExA(WH_MSGFILTER, FirstFilter, NULL, GetCurrentThreadId());
  hSecond = SetWindowsHookExA(WH_MSGFILTER, SecondFilter, NULL, GetCurrentThreadId());
  printf("hooks set %d %d\n", hFirst != NULL, hSecond != NULL);
  Box("passed on", false);
  Box("taken by the second", true);
  BOOL bUnhooked = UnhookWindowsHookEx(hSecond);
  printf("unhook the second %d, again %d\n", bUnhooked, UnhookWindowsHookEx(hSecond));
  Box("second unhooked", true);
  printf("unhook the first %d\n", UnhookWindowsHookEx(hFirst));
  Box("none", true);
  KillTimer(hMain, 1);
  DestroyWindow(hMain);
  return 0;
}
