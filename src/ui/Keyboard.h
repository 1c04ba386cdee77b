// Keys that stand in for the buttons: the button flashes, then its command is posted.
#pragma once

#include <windows.h>

#include "shell/ButtonRecord.h"

const DWORD KEY_FLASH_MS = 125;

// The keys of undo and redo: Backspace and Ctrl+Z undo, Ctrl+Y and Shift+Ctrl+Z redo.
const int UNDO_KEYS[] = {VK_BACK, 'Z', 'Y'};
// The command of virtual key vk with Ctrl and Shift down or not: IDC_UNDO, IDC_REDO or 0.
int UndoCommandOfKey(WPARAM vk, BOOL bControl, BOOL bShift);

LRESULT OnKeyDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnChar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Busy wait on the tick count; no message is handled meanwhile.
void DelayMs(DWORD dwMs);
// Shows the button pressed for a moment (and with bExtraWait released for as long again) and
// posts its command, as a click would.
void PressButton(const ButtonRecord& button, BOOL bExtraWait);
