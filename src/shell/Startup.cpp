/*
 * Runs the program from entry to exit. WinMain loads the settings, lets one copy through, has
 * InitInstance create the window and its resources, starts the music and pumps messages until
 * WM_QUIT. InitInstance works in a fixed order, since its later steps use hInst and hWndMain, and
 * it hands CleanUp to the page-turn code. CleanUp releases the timer, bitmaps and page buffers and
 * posts the quit message that ends the loop.
 */
#include "shell/Startup.h"

#include <string.h>

#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "print/PrintOptions.h"
#include "shell/Diagnostics.h"
#include "shell/InstanceName.h"
#include "shell/Language.h"
#include "shell/MainWnd.h"
#include "shell/ScreenPaint.h"
#include "shell/Settings.h"
#include "sound/MusicControl.h"
#include "sound/SoundEffects.h"
#include "ui/BitmapHelpers.h"
#include "ui/ControlPanel.h"
#include "ui/DialogTemplates.h"
#include "ui/DialogSwitch.h"
#include "ui/Dialogs.h"

int nTimerPeriod = 50;

HBITMAP hbmTopBottomBorder = NULL;
HBITMAP hbmLeftRightBorder = NULL;
HBITMAP hbmDotPattern = NULL;
HBITMAP hbmDotPatternShadow = NULL;
HBITMAP hbmTitles = NULL;

static const char szClassName[] = INSTANCE_CLASS_NAME;
static const char szMutexSuffix[] = INSTANCE_MUTEX_SUFFIX;
static const UINT_PTR ID_TIMER = 1;


// Dispatches what the queue holds until it is empty; FALSE when the quit message came.
static BOOL DispatchWaitingMessages(MSG* lpMsg) {
  while (PeekMessageA(lpMsg, NULL, 0, 0, PM_REMOVE)) {
    // PeekMessageA has already removed the quit message, so the caller must return its wParam at
    // once; GetMessageA would wait for a quit that is gone.
    if (lpMsg->message == WM_QUIT) return FALSE;
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
  }
  return TRUE;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/, int nCmdShow) {
  InitLogSwitch();
  LoadSettings();
  ChooseLanguage(Settings.szLanguage);
  // Comes after LoadSettings because the constructor reads Settings.nAccess. As a local it keeps
  // its message hook until WinMain returns, by whichever path.
  DialogSwitch dialogSwitch;

  char szMutexName[64];
  strcpy(szMutexName, szClassName);
  strcat(szMutexName, "S");
  strcat(szMutexName, szMutexSuffix);
  LogLine("%s", szMutexName);

  if (!Guard.IsFirst(szMutexName)) return 0;
  RemoveStrayTemporaries();

  LogLine("Step 2");
  InitApplication(hInstance);

  LogLine("Step 3");
  if (!InitInstance(hInstance, nCmdShow)) return 0;

  // Opening the music device waits 160 ms: the intro and its Start button are painted and shown
  // first.
  MSG msg;
  if (!DispatchWaitingMessages(&msg)) return (int)msg.wParam;
  GdiFlush();
  StartMusic(SongFiles, hWndMain);
  LogLine("Step 4");

  while (GetMessageA(&msg, NULL, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}

BOOL InitApplication(HINSTANCE hInstance) {
  WNDCLASSA wc;
  memset(&wc, 0, sizeof(wc));
  wc.style = CS_BYTEALIGNCLIENT;
  wc.lpfnWndProc = MainWndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = hInstance;
  wc.hIcon = LoadIconA(hInstance, "TNTIcon");
  // With neither a class cursor nor a brush, Windows sets no pointer and erases no background
  // here, so the window has to see to both.
  wc.hCursor = NULL;
  wc.hbrBackground = NULL;
  wc.lpszMenuName = NULL;
  wc.lpszClassName = szClassName;
  return RegisterClassA(&wc) != 0;
}

BOOL InitInstance(HINSTANCE hInstance, int nCmdShow) {
  // CreateWindowExA sends WM_CREATE before it returns, so hInst is set first; hWndMain is filled
  // only afterwards.
  hInst = hInstance;

  HWND hwnd = CreateWindowExA(0, szClassName, "Tintamo 7", WS_POPUP, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, NULL, NULL, hInstance, NULL);
  if (!hwnd) return FALSE;
  hGlobal = (DWORD)(UINT_PTR)hwnd;
  hWndMain = hwnd;

  SetVideoMode();
  SetMemoryHandler(NoMemoryHandler);
  if (!AllocPageBuffers()) return FALSE;
  InitDialogTables();
  SetPrintOptionsDialog(PrintOptionsDlgProc);
  SetPageTurnHandlers(DrawTitle, CleanUp);

  // A bitmap that fails to load leaves a null handle, which DeleteBitmapHandle skips in CleanUp.
  hbmTopBottomBorder = LoadBitmapA(hInst, "TopBottomBorder");
  hbmLeftRightBorder = LoadBitmapA(hInst, "LeftRightBorder");
  hbmDotPattern = LoadBitmapA(hInst, "DotPattern");
  hbmDotPatternShadow = LoadBitmapA(hInst, "DotPatternShadow");
  hbmTitles = LoadBitmapA(hInst, "Titles");
  LoadWaves(hInst);

  if (!SetTimer(hWndMain, ID_TIMER, nTimerPeriod, NULL)) {
    MessageBoxA(hWndMain, LoadStr(2, 0), LoadStr(1, 1), MB_ICONEXCLAMATION);
    CleanUp(hWndMain);
    return FALSE;
  }

  ShowWindow(hWndMain, nCmdShow);
  return TRUE;
}

// Retry gives 1. Cancel gives 0, and so does a box that cannot be shown, because MessageBoxA then
// returns 0.
int NoMemoryHandler(DWORD /*dwSize*/) {
  return MessageBoxA(hWndMain, LoadStr(14, 0), LoadStr(15, 1), MB_RETRYCANCEL) == IDRETRY;
}


int CleanUp(HWND hwnd) {
  DestroyCursor(hCurEdit);
  hCurEdit = NULL;
  KillTimer(hwnd, ID_TIMER);

  DeleteBitmapHandle(hbmTopBottomBorder);
  DeleteBitmapHandle(hbmLeftRightBorder);
  DeleteBitmapHandle(hbmDotPattern);
  DeleteBitmapHandle(hbmDotPatternShadow);
  DeleteBitmapHandle(hbmTitles);
  FreeControlPanelBitmaps();

  FreePageBuffers();

  RestoreVideoMode();
  // This only queues WM_QUIT: CleanUp still returns to its caller, and the message loop ends later
  // with exit code 0.
  PostQuitMessage(0);
  return 0;
}
