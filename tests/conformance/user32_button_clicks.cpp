// Clicks on an owner-drawn button: the notifications of a click and of a double-click, and where
// the keyboard focus, the capture and the pushed state are afterwards. The end of a capture makes a
// pointer move on Windows and natively, under Wine only for input from X.
#include <windows.h>

#include <stdio.h>

static HWND hMain, hButton;
static bool bNameMoves = true;  // pointer moves are named after pointer input only

static const char* Who(HWND h) { return h == hMain ? "main" : h == hButton ? "button" : h ? "other" : "none"; }

static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DRAWITEM:
      return TRUE;
    case WM_COMMAND:
      printf(" command(id %d code %d)", LOWORD(wParam), HIWORD(wParam));
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Dispatches what is queued, naming the pointer and button messages and the window they reach.
static void Drain(const char* label) {
  printf("%s:", label);
  MSG msg;
  for (int i = 0; i < 50 && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
    const char* name = NULL;
    switch (msg.message) {
      case WM_LBUTTONDOWN: name = "down"; break;
      case WM_LBUTTONUP: name = "up"; break;
      case WM_LBUTTONDBLCLK: name = "dblclk"; break;
      case WM_MOUSEMOVE: name = bNameMoves ? "move" : NULL; break;
    }
    if (name) printf(" %s(%s)", name, Who(msg.hwnd));
    DispatchMessageA(&msg);
  }
  printf("\n  focus %s capture %s pushed %d\n", Who(GetFocus()), Who(GetCapture()),
         (int)(SendMessageA(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0);
}

static void Post(UINT msg, WPARAM wParam) { PostMessageA(hButton, msg, wParam, MAKELPARAM(20, 20)); }

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc = {};
  wc.style = CS_BYTEALIGNCLIENT;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = hInstance;
  wc.lpszClassName = "ProbeMain";
  RegisterClassA(&wc);
  hMain = CreateWindowExA(0, "ProbeMain", "probe", WS_POPUP, 0, 0, 800, 600, NULL, NULL, hInstance, NULL);
  // The button lies under the pointer wherever the display has put it.
  hButton = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 800, 600, hMain,
                            (HMENU)2010, hInstance, NULL);
  ShowWindow(hMain, SW_SHOWNORMAL);
  MSG msg;
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  SetFocus(hMain);

  Post(WM_LBUTTONDOWN, MK_LBUTTON);
  Post(WM_LBUTTONUP, 0);
  Drain("click");

  SetFocus(hMain);
  Post(WM_LBUTTONDOWN, MK_LBUTTON);
  Post(WM_LBUTTONUP, 0);
  Post(WM_LBUTTONDBLCLK, MK_LBUTTON);
  Post(WM_LBUTTONUP, 0);
  Drain("double-click");

  // The second half of a double-click alone, with the focus elsewhere.
  SetFocus(hMain);
  Post(WM_LBUTTONDBLCLK, MK_LBUTTON);
  Drain("double-click down");
  Post(WM_LBUTTONUP, 0);
  Drain("double-click up");

  // A press held while the focus is on the main window: no move until the capture ends.
  SetFocus(hMain);
  Post(WM_LBUTTONDOWN, MK_LBUTTON);
  Drain("press");
  Post(WM_LBUTTONUP, 0);
  Drain("release");

  // Space on the focused button clicks it; its release ends no capture.
  bNameMoves = false;
  SetFocus(hButton);
  Drain("focus on button");
  SendMessageA(hButton, WM_KEYDOWN, VK_SPACE, 0x00390001);
  SendMessageA(hButton, WM_KEYUP, VK_SPACE, (LPARAM)0xC0390001);
  Drain("space");

  DestroyWindow(hMain);
  return 0;
}
