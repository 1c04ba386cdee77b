// Colouring with the keyboard alone or with one switch: a focus ring over the screen (never in
// the page) that Tab and the arrows move, or that steps by itself on the window timer and a
// switch (Space, Enter, a click) chooses with; as tintamo.ini's [Access] asks. Off, none of these
// handlers takes anything.
#pragma once

#include <windows.h>

#include "coloring/AccessFocus.h"

// TRUE when the key was taken: Tab, the arrows, Space and Enter on the coloring screen.
BOOL AccessKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam);
// Scan mode: a click on the window, or a click on a panel button (a command from a button
// window), is the switch (on the intro screen: Start); TRUE when it was taken.
BOOL AccessClick(HWND hwnd);
BOOL AccessButtonCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);
// The window timer: the scan's steps.
void AccessTimer(HWND hwnd);
// After a paint, a command or a click: the ring drawn again where the screen was drawn over.
void AccessRedraw();
// After a panel button has drawn itself: the ring on it, if the focus covers it.
void AccessDrawOnButton(const DRAWITEMSTRUCT* lpDrawItem);
// The focus's groups on the page shown now.
const FocusLayout& AccessPageLayout();
