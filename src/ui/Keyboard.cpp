/*
 * Turns key messages into the commands of the screen's buttons. OnKeyDown takes the control keys
 * and undo and redo, OnChar the letter shortcuts, and what a key does depends on nScreenState.
 * Commands are posted to hWndMain, so they run after the key handler has returned.
 */
#include "ui/Keyboard.h"

#include "shell/Process.h"
#include "shell/Settings.h"
#include "ui/ControlPanel.h"

// Indexes into ToolButtons, so the order must match that table.
enum { TOOL_QUIT, TOOL_PRINT, TOOL_CLEAR, TOOL_INFO, TOOL_UP, TOOL_DOWN };

void DelayMs(DWORD dwMs) {
  DWORD dwEnd = GetTickCount() + dwMs;  // wraps past 2^32 like the tick count
  while (GetTickCount() < dwEnd) {
  }
}

void PressButton(const ButtonRecord& button, BOOL bExtraWait) {
  // Sent rather than posted, so the button has its new state before the wait blocks the message
  // loop.
  SendMessageA(button.hwnd, BM_SETSTATE, 1, 0);
  DelayMs(KEY_FLASH_MS);
  SendMessageA(button.hwnd, BM_SETSTATE, 0, 0);
  if (bExtraWait) DelayMs(KEY_FLASH_MS);
  PostMessageA(hWndMain, WM_COMMAND, button.nId, 0);
}

int UndoCommandOfKey(WPARAM vk, BOOL bControl, BOOL bShift) {
  // Backspace undoes whatever Ctrl and Shift are; the letters need Ctrl.
  if (vk == VK_BACK) return IDC_UNDO;
  if (!bControl) return 0;
  if (vk == 'Z') return bShift ? IDC_REDO : IDC_UNDO;
  if (vk == 'Y') return IDC_REDO;
  return 0;
}

LRESULT OnKeyDown(HWND /*hwnd*/, UINT /*message*/, WPARAM wParam, LPARAM /*lParam*/) {
  switch (wParam) {
    case VK_RETURN:
    case VK_SPACE:
      if (nScreenState != SCREEN_COLORING) PressButton(StartButton[0], FALSE);
      break;
    case VK_PRIOR:
    case VK_UP:
      if (nScreenState == SCREEN_COLORING) PressButton(ToolButtons[TOOL_UP], FALSE);
      break;
    case VK_NEXT:
    case VK_DOWN:
      if (nScreenState == SCREEN_COLORING) PressButton(ToolButtons[TOOL_DOWN], FALSE);
      break;
    default:
      if (nScreenState != SCREEN_COLORING) break;
      // No button to flash: the command alone.
      if (int nId = UndoCommandOfKey(wParam, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0))
        PostMessageA(hWndMain, WM_COMMAND, nId, 0);
  }
  return 0;
}

// The letters can be switched off in the settings; the buttons still work.
LRESULT OnChar(HWND hwnd, UINT /*message*/, WPARAM wParam, LPARAM /*lParam*/) {
  if (nScreenState == SCREEN_COLORING && Settings.bLetters) {
    // Characters arrive with Shift and Caps Lock applied, hence both cases. Ctrl+C arrives as code
    // 3 and so does not clear the page.
    switch (wParam) {
      case 'C':
      case 'c':
        PressButton(ToolButtons[TOOL_CLEAR], FALSE);
        break;
      case 'I':
      case 'i':
        PressButton(ToolButtons[TOOL_INFO], FALSE);
        break;
      case 'P':
      case 'p':
        PressButton(ToolButtons[TOOL_PRINT], FALSE);
        break;
      case 'Q':
      case 'q':
        PressButton(ToolButtons[TOOL_QUIT], TRUE);
        break;
    }
  }
  // Done for every character, handled or not, so that the next keys come to this window.
  SetFocus(hwnd);
  return 0;
}
