// The mouse over the picture: the cursor that shows where a click paints, and the click that fills.
#pragma once

#include <windows.h>

// The pointer's screen position, read after an animation or a print to post a mouse move.
extern POINT ptMouse;

LRESULT OnMouseMove(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnLButtonDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
