// The main window procedure: screen states, the busy flag, cursors and the Start button.
#pragma once

#include <windows.h>

#include "ui/ButtonRecord.h"

const UINT WM_CREATEPANEL = WM_USER + 1000;        // 2024
const UINT WM_CREATESTARTBUTTON = WM_USER + 1002;  // 2026

const int IDC_QUIT = 1001;
const int IDC_PRINT = 1002;
const int IDC_CLEAR = 1003;
const int IDC_INFO = 1004;
const int IDC_UP = 1005;
const int IDC_DOWN = 1006;
const int IDC_START = 1007;

// 3 intro before its first paint, 2 intro with Start button, 1 Start chosen, 0 coloring screen
extern int nScreenState;
extern int bBusy;

extern HCURSOR hCurArrow;
extern HCURSOR hCurEdit;
extern HCURSOR hCurWait;
extern HCURSOR hCurCurrent;
extern HBRUSH hbrHollow;

extern ButtonRecord StartButton[1];

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int OnCreate(HWND hwnd);
int StartColoring(HWND hwnd);
int CreateStartButton(HWND hwnd);
void DestroyStartButton();
