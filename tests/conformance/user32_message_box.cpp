// MessageBoxA as a dialog: which button has the focus when it opens, what Enter, Space, Esc and
// Tab answer for the button sets the program uses, the owner disabled while it is open and its
// timer still served, the owner enabled again and focused afterwards. The keys are posted to the
// focused button from the owner's timer, which the box's own loop dispatches. Esc in a box with
// no Cancel: Windows documents IDOK for a lone OK and no effect otherwise, Wine answers IDCANCEL.
#include <windows.h>

#include <stdio.h>

static HWND hMain;
static const int* lpKeys;  // the keys of the box now open, 0-terminated
static int nTicks;
static bool bReported;

static void Post(HWND hwnd, int vk) {
  PostMessageA(hwnd, WM_KEYDOWN, vk, 1);
  if (vk == VK_SPACE) PostMessageA(hwnd, WM_KEYUP, vk, (LPARAM)0xC0000001);
}

static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    nTicks++;
    HWND box = GetActiveWindow();
    if (!lpKeys || !box || box == hMain) return 0;
    if (!bReported) {
      bReported = true;
      printf("  open: owner enabled %d, focus on button %d\n", IsWindowEnabled(hMain), GetDlgCtrlID(GetFocus()));
    }
    // One key a tick, to the button that has the focus then.
    if (*lpKeys) Post(GetFocus(), *lpKeys++);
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

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = hInstance;
  wc.lpszClassName = "ProbeMain";
  RegisterClassA(&wc);
  hMain = CreateWindowExA(0, "ProbeMain", "probe", WS_POPUP, 0, 0, 800, 600, NULL, NULL, hInstance, NULL);
  ShowWindow(hMain, SW_SHOWNORMAL);
  SetTimer(hMain, 1, 20, NULL);

  struct Case {
    const char* name;
    UINT type;
    int keys[4];
  };
  static const Case cases[] = {
      {"ok, enter", MB_OK | MB_ICONEXCLAMATION, {VK_RETURN}},
      {"ok, space", MB_OK, {VK_SPACE}},
      {"ok-cancel, enter", MB_OKCANCEL | MB_ICONHAND | MB_TASKMODAL, {VK_RETURN}},
      {"ok-cancel, esc", MB_OKCANCEL | MB_ICONHAND | MB_TASKMODAL, {VK_ESCAPE}},
      {"ok-cancel, tab enter", MB_OKCANCEL, {VK_TAB, VK_RETURN}},
      {"retry-cancel, enter", MB_RETRYCANCEL, {VK_RETURN}},
      {"retry-cancel, esc", MB_RETRYCANCEL, {VK_ESCAPE}},
      {"yes-no, tab enter", MB_YESNO, {VK_TAB, VK_RETURN}},
      {"ok, esc", MB_OK, {VK_ESCAPE}},
      {"yes-no, esc enter", MB_YESNO, {VK_ESCAPE, VK_RETURN}},
  };
  for (const Case& c : cases) {
    printf("%s:\n", c.name);
    lpKeys = c.keys;
    bReported = false;
    int nBefore = nTicks;
    int answer = MessageBoxA(hMain, "The file compgam.tn7 is missing.", "Tintamo", c.type);
    lpKeys = NULL;
    printf("  answer %d, timer served %d, owner enabled %d, focus on owner %d\n", answer, nTicks > nBefore,
           IsWindowEnabled(hMain), GetFocus() == hMain);
  }
  KillTimer(hMain, 1);
  DestroyWindow(hMain);
  return 0;
}
