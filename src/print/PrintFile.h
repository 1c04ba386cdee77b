// A print to the PDF file of the Linux build: "Tintamo - <page title>.pdf" in the documents folder,
// numbered when the name is taken, and a box that says where, once a run.
#pragma once

#include <windows.h>

// The name the Linux build gives its PDF file in the printer chooser.
#define PDF_FILE_DEVICE "PDF file"

// TRUE when the DEVNAMES block names the PDF file.
BOOL IsPdfFileDevice(HGLOBAL hDevNames);
// A path not taken yet for the page's PDF file; FALSE when none is free.
BOOL PdfFilePath(int nPage, LPSTR lpszPath, DWORD cchPath);
// The first time in a run, tells where the picture went.
void TellPdfFile(HWND hwnd, LPCSTR lpszPath);
