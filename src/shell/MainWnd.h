// The main window procedure: screen states, the busy flag, cursors and the Start button.
#pragma once

#include <windows.h>

#include "shell/Process.h"
#include "shell/ButtonRecord.h"

const UINT WM_CREATEPANEL = WM_USER + 1000;        // 2024
const UINT WM_CREATESTARTBUTTON = WM_USER + 1002;  // 2026

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int OnCreate(HWND hwnd);
int StartColoring(HWND hwnd);
int CreateStartButton(HWND hwnd);
void DestroyStartButton();
