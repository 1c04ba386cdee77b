// Turning pages in the ring of six: the page left is stored, the next readable one shown.
#pragma once

#include <windows.h>

#include "pages/KeptPages.h"


// What a page turn asks of the screen above it, handed over at start-up: the title strip of a
// page drawn, and the end of the run.
typedef void (*DRAWTITLEPROC)(HDC hdc, int nPage);
typedef int (*ENDRUNPROC)(HWND hwnd);
void SetPageTurnHandlers(DRAWTITLEPROC lpfnDrawTitle, ENDRUNPROC lpfnEndRun);

int NextPage(HWND hwnd);
int PrevPage(HWND hwnd);
// The box "All of the Tintamo pages are missing or damaged..." and the end of the run.
int EndRunWithoutPages();
