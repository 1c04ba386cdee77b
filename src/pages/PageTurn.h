// Turning pages in the ring of six: the page left is stored, the next readable one shown.
#pragma once

#include <windows.h>

extern int nCurrentPage;

// Stores the image into the file of nCurrentPage, but only while the image holds that page whole:
// after a failed read it holds the page before, which belongs to another file.
int StoreCurrentPage();
int NextPage(HWND hwnd);
int PrevPage(HWND hwnd);
// The box "All of the Tintamo pages are missing or damaged..." and the end of the run.
int EndRunWithoutPages();
