#include "shell/MainWnd.h"

#include "coloring/Access.h"
#include "coloring/Animation.h"
#include "coloring/ClearPage.h"
#include "coloring/PointerInput.h"
#include "coloring/Undo.h"
#include "pages/KeptPages.h"
#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "print/Print.h"
#include "print/PrintOptions.h"
#include "shell/ScreenPaint.h"
#include "shell/Startup.h"
#include "sound/MusicControl.h"
#include "ui/ControlPanel.h"
#include "ui/DialogTemplates.h"
#include "ui/DialogSwitch.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"

// Set by the Quit command, which stores the page itself before it asks for the close.
static BOOL bQuitChosen = FALSE;
// A second close request while the ending screen runs is ignored.
static BOOL bClosing = FALSE;

int OnCreate(HWND /*hwnd*/) {
  BuildPalette();
  hCurArrow = LoadCursorA(NULL, IDC_ARROW);
  hCurEdit = LoadCursorA(hInst, "EditCursor");
  hCurWait = LoadCursorA(NULL, IDC_WAIT);
  hCurCurrent = hCurArrow;
  hbrHollow = (HBRUSH)GetStockObject(NULL_BRUSH);
  return 0;
}

int StartColoring(HWND hwnd) {
  nPrintOption = 0;
  HFILE hf = OnlyDiskFile(_lopen(szPrinterFile, OF_READWRITE | OF_SHARE_DENY_WRITE));
  if (hf == HFILE_ERROR) {
    hf = OnlyDiskFile(_lcreat(szPrinterFile, 0));
    if (hf != HFILE_ERROR) _lwrite(hf, (LPCSTR)&nPrintOption, sizeof(nPrintOption));
  }
  if (hf != HFILE_ERROR) {
    _llseek(hf, 0, FILE_BEGIN);
    _lread(hf, &nPrintOption, sizeof(nPrintOption));
    _lclose(hf);
  }

  EnableWindow(hwnd, FALSE);
  bBusy = 0;
  nScreenState = SCREEN_START_CHOSEN;
  InvalidateRect(hwnd, NULL, FALSE);
  return 0;
}

int CreateStartButton(HWND hwnd) {
  ButtonRecord& button = StartButton[0];
  button.hwnd = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, button.x, button.y,
                                button.nWidth, button.nHeight, hwnd, (HMENU)(INT_PTR)button.nId, hInst, NULL);
  return 0;
}

void DestroyStartButton() {
  if (!StartButton[0].hwnd) return;
  DestroyWindow(StartButton[0].hwnd);
  StartButton[0].hwnd = NULL;
}

// Reads the first readable page from the current one upwards; none at all ends the run. The
// window stays disabled until the screen has its page, also while a page's message box runs; an
// end of the session during such a box has ended the run already.
static int EnterColoringScreen() {
  nScreenState = SCREEN_COLORING;
  PostMessageA(hWndMain, WM_CREATEPANEL, 0, 0);
  while (!LoadPage(PageFiles[nCurrentPage])) {
    if (!IsWindow(hWndMain)) return 0;
    if (nCurrentPage == 5) return EndRunWithoutPages();
    nCurrentPage++;
  }
  ColoringScreenEntered();
  if (nCurrentPage != 0) InvalidateRect(hWndMain, NULL, FALSE);
  hCurCurrent = hCurEdit;
  SetCursor(hCurCurrent);
  return 0;
}

static int OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (nScreenState == SCREEN_COLORING) {
    DestroyStartButton();
    PaintColoringScreen(hwnd, hdc);
  }
  if (nScreenState == SCREEN_INTRO_UNPAINTED) {
    nScreenState = SCREEN_INTRO;
    PostMessageA(hWndMain, WM_CREATESTARTBUTTON, 0, 0);
  }
  if (nScreenState != SCREEN_COLORING) DrawIntroScreen(hdc);
  EndPaint(hwnd, &ps);

  if (nScreenState == SCREEN_START_CHOSEN) return EnterColoringScreen();
  return 0;
}

// A close that does not come from Quit (Alt+F4, the window manager) still stores the page being
// coloured before the ending screen and the window go; a page that cannot be stored is not let go
// without a box that offers to try again. A close during a fill or a clear lets the
// spread finish at once and comes back when the page is whole and its blank flag set.
static int OnClose(HWND hwnd) {
  if (bClosing) return 0;
  if (AnimationRunning()) {
    HurryAnimation();
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return 0;
  }
  bClosing = TRUE;
  // Quit has stored the pages; what it could not store is tried again here, with its box.
  if (nScreenState == SCREEN_COLORING && (!bQuitChosen || !AllPagesStored())) {
    StorePagesBeforeEnd();
    if (!IsWindow(hwnd)) return 0;  // the session ended while the box was up
  }
  hCurCurrent = hCurArrow;
  SetCursor(hCurCurrent);
  RunDialog(hwnd, DIALOG_ENDING, EndingDlgProc, 0);
  DestroyWindow(hwnd);
  return 0;
}

// The session ends (a log-off or shutdown; natively also a termination signal or the display
// gone): the process may be ended as soon as this returns, so a fill or a clear under way is
// finished at once, each page is stored once, whole, and the run ends without the ending screen.
static void OnEndSession(HWND hwnd) {
  FinishAnimationNow();
  if (nScreenState == SCREEN_COLORING) StorePages(FALSE);
  CloseMusic();
  DestroyWindow(hwnd);
}

// The system is about to sleep (in the browser: the page is hidden and may be closed): the pages
// are stored and the run goes on where it was. A sleeping program is kept as it stands, so a
// fill or a clear under way finishes at once first and the page is stored whole when it has;
// a half page is never stored. A page as it was read or last stored is not written again.
static void OnSuspend(HWND hwnd) {
  if (AnimationRunning()) {
    HurryAnimation();
    PostMessageA(hwnd, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    return;
  }
  if (nScreenState == SCREEN_COLORING && ColouringUnstored()) StorePages(FALSE);
}

// The control id is the low word of wParam, the notification the high word; the second press
// of a double-click on a button is a click of its own.
static LRESULT OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  int nId = LOWORD(wParam);
  int nCode = HIWORD(wParam);
  if (nCode != BN_CLICKED && nCode != BN_DOUBLECLICKED) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (nId >= ID_FIRST_PALETTE && nId < ID_FIRST_COLOR) {
    OnPaletteButton(nId);
    return 0;
  }
  if (nId >= ID_FIRST_COLOR && nId <= ID_LAST_COLOR) {
    OnColorButton(nId);
    return 0;
  }
  switch (nId) {
    case IDC_QUIT:
      bQuitChosen = TRUE;
      CloseMusic();
      StorePages(FALSE);
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case IDC_PRINT:
      PrintPage(hInst, hwnd);
      SetFocus(hwnd);
      return 1;
    case IDC_CLEAR:
      return OnClear(hwnd);
    case IDC_INFO:
      RunDialog(hwnd, DIALOG_INFO, InfoDlgProc, 0);
      SetFocus(hwnd);
      return 1;
    case IDC_UP:
      return PrevPage(hwnd);
    case IDC_DOWN:
      return NextPage(hwnd);
    case IDC_START:
      return StartColoring(hwnd);
    case IDC_UNDO:
      return OnUndo(hwnd);
    case IDC_REDO:
      return OnRedo(hwnd);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (bBusy && (message == WM_CHAR || message == WM_COMMAND || message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN))
    return 0;

  switch (message) {
    case WM_CREATE:
      return OnCreate(hwnd);
    case WM_DESTROY:
      CleanUp(hWndMain);
      return 0;
    case WM_SETFOCUS:
      SetCursor(hCurCurrent);
      return 0;
    case WM_KILLFOCUS:
      return 0;
    case WM_PAINT: {
      LRESULT result = OnPaint(hwnd);
      AccessRedraw();
      return result;
    }
    case WM_CLOSE:
      return OnClose(hwnd);
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) OnEndSession(hwnd);
      return 0;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMSUSPEND) OnSuspend(hwnd);
      return TRUE;
    case WM_ACTIVATEAPP:
      OnActivateApp(wParam);
      return 0;
    case WM_SETCURSOR:
      if (DialogSwitchOnDisabled(hwnd, lParam)) return TRUE;
      SetCursor(hCurCurrent);
      SetFocus(hwnd);
      return 0;
    case WM_DRAWITEM: {
      BOOL bDrawn = DrawPanelButton((const DRAWITEMSTRUCT*)lParam);
      AccessDrawOnButton((const DRAWITEMSTRUCT*)lParam);
      return bDrawn;
    }
    case WM_KEYDOWN:
      if (AccessKeyDown(hwnd, wParam, lParam)) return 0;
      return OnKeyDown(hwnd, message, wParam, lParam);
    case WM_CHAR:
      return OnChar(hwnd, message, wParam, lParam);
    case WM_COMMAND: {
      if (AccessButtonCommand(hwnd, wParam, lParam)) return 0;
      LRESULT result = OnCommand(hwnd, message, wParam, lParam);
      AccessRedraw();
      return result;
    }
    case WM_TIMER:
      AccessTimer(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      return OnMouseMove(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      if (AccessClick(hwnd)) return 0;
      LRESULT result = OnLButtonDown(hwnd, message, wParam, lParam);
      AccessRedraw();
      return result;
    }
    case WM_CREATEPANEL:
      return CreateControlPanel(hwnd);
    case WM_CREATESTARTBUTTON:
      return CreateStartButton(hwnd);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
