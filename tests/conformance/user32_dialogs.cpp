// The dialog manager: base units, window and control rectangles of templates built as the
// program builds them, first focus, radio checks, Enter, Esc, mnemonics, arrows, Space, nested
// dialogs with their owners disabled, template fonts and refused templates.
#include <windows.h>

#include <stdio.h>
#include <string.h>

namespace {

struct Item {
  short x, y, cx, cy;
  WORD id;
  DWORD style;
  WORD classOrdinal;  // 0x0080 button, 0x0082 static
  const char* text;
};

const UINT kStep = WM_USER + 7;  // the next step of a script
const DWORD kBitmapButton = 0x1000000B, kRadio = 0x10000004, kIcon = 0x10000003, kCentred = 0x10000001;

WORD* PutText(WORD* p, const char* s) {
  while (*s) *p++ = (BYTE)*s++;
  *p++ = 0;
  return p;
}

// A template in a global block, sizes in units as given.
HGLOBAL BuildTemplate(DWORD style, short cx, short cy, const Item* items, int n, const char* face = NULL) {
  HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 4096);
  BYTE* base = (BYTE*)GlobalLock(block);
  DLGTEMPLATE* t = (DLGTEMPLATE*)base;
  t->style = style | (face ? DS_SETFONT : 0);
  t->cdit = (WORD)n;
  t->cx = cx;
  t->cy = cy;
  WORD* p = (WORD*)(t + 1);
  *p++ = 0;
  *p++ = 0;
  *p++ = 0;
  if (face) {
    *p++ = 10;
    p = PutText(p, face);
  }
  for (int i = 0; i < n; i++) {
    p = (WORD*)(base + (((BYTE*)p - base + 3) & ~3));
    DLGITEMTEMPLATE* it = (DLGITEMTEMPLATE*)p;
    it->style = items[i].style | WS_CHILD;
    it->x = items[i].x;
    it->y = items[i].y;
    it->cx = items[i].cx;
    it->cy = items[i].cy;
    it->id = items[i].id;
    p = (WORD*)(it + 1);
    *p++ = 0xFFFF;
    *p++ = items[i].classOrdinal;
    p = PutText(p, items[i].text);
    *p++ = 0;
  }
  GlobalUnlock(block);
  return block;
}

// Table units of two pixels to dialog units, as the program converts them.
short UnitsX(int v) { return (short)(v * 8 / LOWORD(GetDialogBaseUnits())); }
short UnitsY(int v) { return (short)(v * 16 / HIWORD(GetDialogBaseUnits())); }

void PrintRect(const char* what, int id, HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  printf("%s %d: %d %d %d %d\n", what, id, (int)r.left, (int)r.top, (int)r.right, (int)r.bottom);
}

HWND hwndOwner;
const int kIds[] = {1, 2, 110, 111, 112, 113, 114, 2500, 2501, 2502};

// Each step posts keys to the focus and looks at the result in the next step.
struct Script {
  const char* name;
  void (*step)(HWND hwnd, int n);
  int steps;
};
const Script* script;
int stepNow;
bool waitForTimer;  // the step set a timer, which runs the next one

void PrintFocus(HWND hwnd) {
  HWND focus = GetFocus();
  printf("  focus %d\n", focus && focus != hwnd ? GetDlgCtrlID(focus) : focus == hwnd ? 0 : -1);
}

void PostKey(UINT message, WPARAM key) {
  HWND focus = GetFocus();
  if (focus) PostMessageA(focus, message, key, message == WM_KEYUP ? 0xC0000001 : 1);
}

INT_PTR CALLBACK ScriptProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      printf("%s\n", script->name);
      for (int id : kIds)
        if (GetDlgItem(hwnd, id)) PrintRect("  item", id, GetDlgItem(hwnd, id));
      PrintRect("  dialog", 0, hwnd);
      printf("  font %s, item font %s\n", SendMessageA(hwnd, WM_GETFONT, 0, 0) ? "set" : "none",
             SendMessageA(GetDlgItem(hwnd, 1), WM_GETFONT, 0, 0) ? "set" : "none");
      if (GetDlgItem(hwnd, 113)) CheckRadioButton(hwnd, 112, 114, 113);
      stepNow = 0;
      PostMessageA(hwnd, kStep, 0, 0);
      return lParam;
    case kStep:
      printf("  owner enabled %d\n", IsWindowEnabled(hwndOwner));
      PrintFocus(hwnd);
      if (stepNow < script->steps) {
        waitForTimer = false;
        script->step(hwnd, stepNow++);
        if (!waitForTimer) PostMessageA(hwnd, kStep, 0, 0);
      } else {
        EndDialog(hwnd, 77);
      }
      return TRUE;
    case WM_TIMER:
      KillTimer(hwnd, wParam);
      PostMessageA(hwnd, kStep, 0, 0);
      return TRUE;
    case WM_COMMAND:
      printf("  command %d code %d checks %d%d%d\n", LOWORD(wParam), HIWORD(wParam),
             (int)SendDlgItemMessageA(hwnd, 112, BM_GETCHECK, 0, 0), (int)SendDlgItemMessageA(hwnd, 113, BM_GETCHECK, 0, 0),
             (int)SendDlgItemMessageA(hwnd, 114, BM_GETCHECK, 0, 0));
      if (LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, 200 + LOWORD(wParam));
      return TRUE;
  }
  return FALSE;
}

const Item kOptions[] = {
    {39, 53, 105, 12, 112, kRadio, 0x0080, ""},
    {39, 70, 105, 12, 113, kRadio, 0x0080, ""},
    {39, 87, 105, 12, 114, kRadio, 0x0080, ""},
    {64, 150, 48, 23, 1, kBitmapButton, 0x0080, "&OK"},
};
const Item kInfo[] = {
    {39, 124, 104, 23, 1, kBitmapButton, 0x0080, "&Done"},
    {39, 35, 104, 23, 110, kBitmapButton, 0x0080, "&About"},
    {39, 68, 104, 23, 111, kBitmapButton, 0x0080, "&Printing Options"},
};
const Item kAbout[] = {
    {82, 22, 16, 16, 2500, kIcon, 0x0082, "NoSuchIcon"},
    {0, 48, 180, 9, 2501, kCentred, 0x0082, "Tintamo 7: Toys"},
    {1, 1, 2, 3, 2502, kCentred, 0x0082, "x"},  // position and size rounded apart
    {64, 150, 48, 23, 1, kBitmapButton, 0x0080, "&OK"},
};

// The pixels of a radio button's circle: '.' where the dialog's background shows, else the red
// level of the pixel.
void PrintRadio(HWND hwnd, int id) {
  HWND radio = GetDlgItem(hwnd, id);
  UpdateWindow(hwnd);
  UpdateWindow(radio);
  HDC hdc = GetDC(radio);
  COLORREF background = GetPixel(hdc, 0, 0);
  printf("  radio %d:", id);
  for (int y = 6; y < 18; y++) {
    printf(" ");
    for (int x = 1; x < 13; x++) {
      COLORREF c = GetPixel(hdc, x, y);
      if (c == background) printf("..");
      else printf("%02x", (unsigned)GetRValue(c));
    }
  }
  printf("\n");
  ReleaseDC(radio, hdc);
}

// Options: the radio buttons' look, arrows walk the whole group, Space clicks a radio button
// without checking it, Enter is IDOK though the focus is on a radio button, a letter clicks its
// button.
void OptionsStep(HWND hwnd, int n) {
  switch (n) {
    case 0:
      // The look once the dialog is on the screen: the next step comes with the timer.
      SetTimer(hwnd, 1, 300, NULL);
      waitForTimer = true;
      break;
    case 1:
      PrintRadio(hwnd, 112);
      PrintRadio(hwnd, 113);
      PostKey(WM_KEYDOWN, VK_DOWN);
      break;
    case 2: PostKey(WM_KEYDOWN, VK_DOWN); break;
    case 3: PostKey(WM_KEYDOWN, VK_DOWN); break;
    case 4: PostKey(WM_KEYDOWN, VK_SPACE); PostKey(WM_KEYUP, VK_SPACE); break;
    case 5: PostKey(WM_KEYDOWN, VK_RETURN); break;
    case 6: PostKey(WM_CHAR, 'O'); break;
    case 7: PostKey(WM_KEYDOWN, VK_UP); break;
    case 8: PostKey(WM_KEYDOWN, VK_TAB); break;
  }
}

// Info: Enter on an owner-drawn button is IDOK; letters click their buttons; Esc ends.
void InfoStep(HWND /*hwnd*/, int n) {
  switch (n) {
    case 0: PostKey(WM_KEYDOWN, VK_RETURN); break;
    case 1: PostKey(WM_CHAR, 'a'); break;
    case 2: PostKey(WM_CHAR, 'p'); break;
    case 3: PostKey(WM_KEYDOWN, VK_RETURN); break;
    case 4: PostKey(WM_CHAR, 'z'); break;
    case 5: PostKey(WM_KEYDOWN, VK_ESCAPE); break;
  }
}

// The dark pixels of a static control's text: how many, and a checksum of where they are.
void PrintTextPixels(HWND hwnd, int id) {
  HWND item = GetDlgItem(hwnd, id);
  UpdateWindow(hwnd);
  UpdateWindow(item);
  RECT r;
  GetClientRect(item, &r);
  HDC hdc = GetDC(item);
  unsigned int count = 0, sum = 0;
  for (int y = 0; y < r.bottom; y++)
    for (int x = 0; x < r.right; x++)
      if (GetRValue(GetPixel(hdc, x, y)) < 128) {
        count++;
        sum = sum * 31 + (unsigned int)(x * 64 + y);
      }
  ReleaseDC(item, hdc);
  printf("  text %d: %u pixels, checksum %08x\n", id, count, sum);
}

// About: centred text in an arial font of the program's, then arrows walk every control.
HFONT hfontSmall;
void AboutStep(HWND hwnd, int n) {
  if (n == 0) {
    hfontSmall = CreateFontA(-11, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "arial");
    SendDlgItemMessageA(hwnd, 2501, WM_SETFONT, (WPARAM)hfontSmall, TRUE);
    SetTimer(hwnd, 1, 300, NULL);
    waitForTimer = true;
  } else if (n == 1) {
    PrintTextPixels(hwnd, 2501);
  } else {
    PostKey(WM_KEYDOWN, n < 6 ? VK_RIGHT : VK_RETURN);
  }
}

void NoStep(HWND, int) {}

// A close request becomes IDCANCEL, posted behind what is waiting.
void CloseStep(HWND hwnd, int n) {
  if (n == 0) PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

HWND hwndOuter;

// Nested: the inner dialog's owner (the outer dialog) is disabled while it runs; the outer's
// owner stays disabled.
INT_PTR CALLBACK InnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) {
    PostMessageA(hwnd, kStep, 0, 0);
    return TRUE;
  }
  if (message == kStep) {
    printf("  inner: outer enabled %d, owner enabled %d\n", IsWindowEnabled(hwndOuter),
           IsWindowEnabled(hwndOwner));
    PostKey(WM_KEYDOWN, VK_ESCAPE);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    EndDialog(hwnd, 300 + LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK OuterProc(HWND hwnd, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) {
    hwndOuter = hwnd;
    PostMessageA(hwnd, kStep, 0, 0);
    return TRUE;
  }
  if (message == kStep) {
    SetFocus(GetDlgItem(hwnd, 110));
    HGLOBAL block = BuildTemplate(WS_POPUP, UnitsX(180), UnitsY(180), kInfo, 3);
    INT_PTR inner = DialogBoxIndirectParamA(GetModuleHandleA(NULL), (LPCDLGTEMPLATEA)GlobalLock(block), hwnd,
                                            InnerProc, 0);
    GlobalFree(block);
    printf("  inner returned %d; outer enabled %d, owner enabled %d\n", (int)inner, IsWindowEnabled(hwnd),
           IsWindowEnabled(hwndOwner));
    PrintFocus(hwnd);  // the outer dialog's control that had the focus before
    EndDialog(hwnd, 5);
    return TRUE;
  }
  return FALSE;
}

// A quit message during a dialog ends it and is posted again for the loop outside.
INT_PTR CALLBACK QuitProc(HWND /*hwnd*/, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) {
    PostQuitMessage(7);
    return TRUE;
  }
  if (message == WM_DESTROY) printf("  quit: dialog destroyed\n");
  return FALSE;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

INT_PTR RunScript(const Script& s, const Item* items, int n, LPARAM initResult, const char* face = NULL) {
  script = &s;
  HGLOBAL block = BuildTemplate(WS_POPUP, UnitsX(180), UnitsY(180), items, n, face);
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(NULL), (LPCDLGTEMPLATEA)GlobalLock(block), hwndOwner,
                                           ScriptProc, initResult);
  GlobalFree(block);
  printf("  result %d, owner enabled %d\n", (int)result, IsWindowEnabled(hwndOwner));
  return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  LONG units = GetDialogBaseUnits();
  printf("base units %d x %d\n", LOWORD(units), HIWORD(units));

  WNDCLASSA wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = hInstance;
  wc.lpszClassName = "ProbeOwner";
  RegisterClassA(&wc);
  hwndOwner = CreateWindowExA(0, "ProbeOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL, hInstance, NULL);

  const Script options = {"options", OptionsStep, 9};
  const Script info = {"info", InfoStep, 6};
  const Script about = {"about", AboutStep, 7};
  const Script noFocus = {"init returns FALSE", NoStep, 0};
  const Script font = {"template font", NoStep, 0};
  const Script close = {"close", CloseStep, 2};
  RunScript(options, kOptions, 4, TRUE);
  RunScript(info, kInfo, 3, TRUE);
  RunScript(about, kAbout, 4, TRUE);
  DeleteObject(hfontSmall);
  RunScript(noFocus, kInfo, 3, FALSE);
  RunScript(font, kOptions, 4, TRUE, "Arial");
  RunScript(close, kInfo, 3, TRUE);

  printf("nested\n");
  HGLOBAL block = BuildTemplate(WS_POPUP, UnitsX(180), UnitsY(180), kInfo, 3);
  INT_PTR outer = DialogBoxIndirectParamA(hInstance, (LPCDLGTEMPLATEA)GlobalLock(block), hwndOwner, OuterProc, 0);
  printf("  outer returned %d, owner enabled %d\n", (int)outer, IsWindowEnabled(hwndOwner));

  // Templates the dialog manager cannot use.
  BYTE* base = (BYTE*)GlobalLock(block);
  WORD* classWord = (WORD*)(base + 24 + 18);  // the first item's class
  classWord[1] = 0x0099;
  printf("unknown class ordinal: %d\n",
         (int)DialogBoxIndirectParamA(hInstance, (LPCDLGTEMPLATEA)base, hwndOwner, OuterProc, 0));
  classWord[0] = 'Z';
  classWord[1] = 'Q';
  classWord[2] = 0;
  printf("unknown class name: %d\n", (int)DialogBoxIndirectParamA(hInstance, (LPCDLGTEMPLATEA)base, hwndOwner, OuterProc, 0));
  printf("no template: %d\n", (int)DialogBoxIndirectParamA(hInstance, NULL, hwndOwner, OuterProc, 0));
  printf("owner enabled %d\n", IsWindowEnabled(hwndOwner));
  GlobalFree(block);

  printf("quit\n");
  block = BuildTemplate(WS_POPUP, UnitsX(180), UnitsY(180), kInfo, 3);
  INT_PTR quit = DialogBoxIndirectParamA(hInstance, (LPCDLGTEMPLATEA)GlobalLock(block), hwndOwner, QuitProc, 0);
  GlobalFree(block);
  MSG msg;
  BOOL got = PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE);
  printf("  result %d, then message %x with %d\n", (int)quit, got ? msg.message : 0, got ? (int)msg.wParam : 0);
  DestroyWindow(hwndOwner);
  return 0;
}
