// Turning pages in the ring of six: the page left is stored, the next readable one shown.
#pragma once

#include <windows.h>

const int PAGE_COUNT = 6;  // the pages of the ring

extern int nCurrentPage;

// What a page turn asks of the screen above it, handed over at start-up: the title strip of a
// page drawn, and the end of the run.
typedef void (*DRAWTITLEPROC)(HDC hdc, int nPage);
typedef int (*ENDRUNPROC)(HWND hwnd);
void SetPageTurnHandlers(DRAWTITLEPROC lpfnDrawTitle, ENDRUNPROC lpfnEndRun);

// Stores the image into the file of nCurrentPage, but only while the image holds that page whole:
// after a failed read it holds the page before, which belongs to another file.
int StoreCurrentPage();
int NextPage(HWND hwnd);
int PrevPage(HWND hwnd);
// The box "All of the Tintamo pages are missing or damaged..." and the end of the run.
int EndRunWithoutPages();
