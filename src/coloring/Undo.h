// Undo and redo of the fills and clears of the page shown (the commands of their keys).
#pragma once

#include <windows.h>

LRESULT OnUndo(HWND hwnd);
LRESULT OnRedo(HWND hwnd);
