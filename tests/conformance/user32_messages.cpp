// Message order (pointer moves left out: Wine makes one when a window appears): creation and showing, the queue's priorities, PeekMessageA ranges and PM_REMOVE,
// WM_PAINT only while invalid, WM_CHAR from TranslateMessage, EnableWindow and focus, owner-drawn
// button states, closing.
#include <windows.h>

#include <stdio.h>

// Both handles are stored only once CreateWindowExA returns. Messages sent while the main window
// is being created therefore arrive while hMain is still NULL, and Who calls that window "other".
static HWND hMain, hButton;
// Drain clears this around its dispatch, so a message it has already named is not printed a second
// time by MainProc. WM_DRAWITEM lines ignore the flag and appear in both cases.
static bool bLogging = true;

// Returns NULL for a message the output leaves out. MainProc then logs nothing, and Drain drops
// the message without dispatching it.
static const char* Name(UINT m) {
  switch (m) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_TIMER: return "WM_TIMER";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_DRAWITEM: return "WM_DRAWITEM";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_USER: return "WM_USER";
    case WM_USER + 1: return "WM_USER+1";
  }
  return 0;
}

static const char* Who(HWND h) { return h == hMain ? "main" : h == hButton ? "button" : h ? "other" : "none"; }

static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const char* name = Name(msg);
  if (bLogging && name && msg != WM_DRAWITEM) {
    // The wParam of a focus message is the handle of the other window, which differs from run to
    // run, so its name is printed. Other messages show only the low word: a WM_COMMAND from the
    // button gives its id, 1005, without the notification code.
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) printf("  %s %s %s\n", Who(hwnd), name, Who((HWND)wParam));
    else printf("  %s %s %d\n", Who(hwnd), name, (int)(wParam & 0xffff));
  }
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint validates the window. Without it WM_PAINT would be generated again on each
      // peek, and Drain would stop only at its limit of 50.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* dis = (const DRAWITEMSTRUCT*)lParam;
      printf("  WM_DRAWITEM id %u type %u action %u selected %d focus %d\n", dis->CtlID, dis->CtlType,
             dis->itemAction, (dis->itemState & ODS_SELECTED) != 0, (dis->itemState & ODS_FOCUS) != 0);
      return TRUE;
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Takes every message the filter lets through, with PM_REMOVE, and names it.
static void Drain(const char* label, HWND filter, UINT first, UINT last) {
  printf("%s:", label);
  MSG msg;
  for (int i = 0; i < 50 && PeekMessageA(&msg, filter, first, last, PM_REMOVE); ++i) {
    const char* name = Name(msg.message);
    if (!name) continue;
    printf(" %s(%s)", name, Who(msg.hwnd));
    if (msg.message == WM_CHAR) printf("=%d", (int)msg.wParam);
    bLogging = false;
    // The WM_CHAR made here is posted to the queue, so this same loop picks it up if the range
    // includes it.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    bLogging = true;
  }
  printf("\n");
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc = {};
  wc.style = CS_BYTEALIGNCLIENT;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = hInstance;
  wc.lpszClassName = "ProbeMain";
  printf("register %d\n", RegisterClassA(&wc) != 0);

  printf("create:\n");
  hMain = CreateWindowExA(0, "ProbeMain", "probe", WS_POPUP, 0, 0, 800, 600, NULL, NULL, hInstance, NULL);
  printf("visible %d enabled %d\n", IsWindowVisible(hMain), IsWindowEnabled(hMain));
  printf("show:\n");
  ShowWindow(hMain, SW_SHOWNORMAL);
  printf("focus is main %d\n", GetFocus() == hMain);
  Drain("first", NULL, 0, 0);
  Drain("again", NULL, 0, 0);

  printf("button:\n");
  hButton = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 30, hMain,
                            (HMENU)1005, hInstance, NULL);
  Drain("button paint", NULL, 0, 0);
  printf("setstate 1:\n");
  SendMessageA(hButton, BM_SETSTATE, TRUE, 0);
  // BST_PUSHED is 4, so a pushed button prints 4 and not 1.
  printf("state pushed %d\n", (int)(SendMessageA(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED));
  printf("setstate 1 again:\n");
  SendMessageA(hButton, BM_SETSTATE, TRUE, 0);
  printf("setstate 0:\n");
  SendMessageA(hButton, BM_SETSTATE, FALSE, 0);
  printf("focus to button:\n");
  SetFocus(hButton);
  printf("focus back:\n");
  SetFocus(hMain);

  // A window filter also matches the window's children, so the mouse pass over hMain can take the
  // button's WM_LBUTTONDOWN too. The two WM_USER messages lie outside both ranges and are left for
  // the later peeks, in the order posted: WM_USER+1, then WM_USER.
  PostMessageA(hMain, WM_USER + 1, 0, 0);
  PostMessageA(hButton, WM_LBUTTONDOWN, 0, 0);
  PostMessageA(hMain, WM_KEYDOWN, 'A', 0);
  PostMessageA(hMain, WM_USER, 0, 0);
  PostMessageA(hMain, WM_LBUTTONUP, 0, 0);
  InvalidateRect(hMain, NULL, FALSE);
  Drain("keys of main", hMain, WM_KEYFIRST, 0x108);
  Drain("mouse of main", hMain, WM_MOUSEFIRST, 0x209);
  MSG msg;
  // PM_NOREMOVE leaves the message queued, so the next Drain names it again.
  printf("noremove %d", PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
  printf(" %s\n", Name(msg.message));
  Drain("rest", NULL, 0, 0);

  printf("translate:\n");
  const int keys[] = {'Q', VK_RETURN, VK_SPACE, VK_UP, VK_PRIOR, '7'};
  for (int vk : keys) {
    // A hand-made message that was never queued. TranslateMessage returns nonzero for any
    // WM_KEYDOWN, so only the peek below tells whether the key gave a character; VK_UP gives none.
    MSG key = {hMain, WM_KEYDOWN, (WPARAM)vk, 1, 0, {0, 0}};
    printf("  vk %d translated %d", vk, TranslateMessage(&key));
    if (PeekMessageA(&msg, NULL, WM_CHAR, WM_CHAR, PM_REMOVE)) printf(" char %d", (int)msg.wParam);
    printf("\n");
  }

  // The characters of keys with Ctrl and Shift down, as the key state says. Ctrl+Backspace:
  // Windows types DEL (0x7F) and so does the layer; Wine types Backspace (8).
  printf("translate with modifiers:\n");
  struct Chord {
    bool bControl, bShift;
    int vk;
  } const chords[] = {{true, false, 'Z'}, {true, true, 'Z'}, {true, false, 'Y'}, {true, false, 'C'},
                      {false, false, VK_BACK}, {true, false, VK_RETURN},
                      {true, false, '7'}, {false, true, 'Z'},
                      {true, false, VK_BACK}};
  for (const Chord& c : chords) {
    BYTE state[256] = {};
    // The high bit marks a key as down. Ctrl+Z then gives the control character 26, which is 'Z'
    // (90) less 64.
    if (c.bControl) state[VK_CONTROL] = 0x80;
    if (c.bShift) state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    MSG key = {hMain, WM_KEYDOWN, (WPARAM)c.vk, 1, 0, {0, 0}};
    TranslateMessage(&key);
    printf("  ctrl %d shift %d vk %d control down %d", c.bControl, c.bShift, c.vk, GetKeyState(VK_CONTROL) < 0);
    if (PeekMessageA(&msg, NULL, WM_CHAR, WM_CHAR, PM_REMOVE)) printf(" char %d", (int)msg.wParam);
    printf("\n");
  }
  // The last chord leaves Ctrl down in the thread's key state, which would alter later key
  // handling. GetAsyncKeyState does not read this table.
  BYTE none[256] = {};
  SetKeyboardState(none);
  printf("async Z down %d\n", GetAsyncKeyState('Z') < 0);

  printf("timer %d\n", SetTimer(hMain, 1, 20, NULL) != 0);
  // Long enough for the 20 ms timer to fall due. WM_USER is posted last but comes out first, since
  // WM_PAINT and WM_TIMER are produced only when no posted message waits.
  Sleep(60);
  PostMessageA(hMain, WM_USER, 0, 0);
  InvalidateRect(hMain, NULL, FALSE);
  Drain("order", NULL, 0, 0);
  KillTimer(hMain, 1);

  printf("focus on main:\n");
  SetFocus(hMain);
  printf("disable:\n");
  // EnableWindow returns nonzero if the window was disabled before the call: zero here, nonzero
  // for the first enabling below and zero for the repeat.
  printf("previous %d\n", EnableWindow(hMain, FALSE));
  printf("enabled %d focus is main %d\n", IsWindowEnabled(hMain), GetFocus() == hMain);
  printf("setfocus %d\n", SetFocus(hMain) != NULL);
  printf("focus is none %d\n", GetFocus() == NULL);
  printf("enable:\n");
  printf("previous %d\n", EnableWindow(hMain, TRUE));
  printf("again %d\n", EnableWindow(hMain, TRUE));
  SetFocus(hMain);

  printf("space on the button:\n");
  SetFocus(hButton);
  // Sent straight to the button, bypassing the queue and TranslateMessage, so no WM_CHAR arises.
  // The lParam holds repeat count 1 and scan code 0x39; the top two bits of the second mark a
  // release.
  SendMessageA(hButton, WM_KEYDOWN, VK_SPACE, 0x00390001);
  SendMessageA(hButton, WM_KEYUP, VK_SPACE, (LPARAM)0xC0390001);
  printf("enter on the button:\n");
  SendMessageA(hButton, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  SendMessageA(hButton, WM_KEYUP, VK_RETURN, (LPARAM)0xC01C0001);
  SetFocus(hMain);

  printf("close:\n");
  // DefWindowProcA turns SC_CLOSE into WM_CLOSE, whose default handling destroys the window and
  // its child button. All of this is done before SendMessageA returns, so the handles can be
  // tested at once.
  SendMessageA(hMain, WM_SYSCOMMAND, SC_CLOSE, 0);
  printf("window gone %d button gone %d\n", !IsWindow(hMain), !IsWindow(hButton));
  return 0;
}
