// The clear: every pixel that is not outline becomes blank, spreading from the page's centre.
#pragma once

#include <windows.h>

#include "coloring/Spread.h"

void ClearPage();
// The Clear command; a blank page is left alone.
LRESULT OnClear(HWND hwnd);
