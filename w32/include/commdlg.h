// Common dialogs: the print dialog.
#pragma once

#include <windows.h>

// Asks the user for a printer and a page range: the caller fills a PRINTDLGA, PrintDlgA writes the
// choices back into it, and after a FALSE result CommDlgExtendedError tells an error from a
// cancel, which gives zero.
#define PD_ALLPAGES 0x00000000
// PD_ALLPAGES is zero and has no bit to test: it holds when neither this flag nor PD_PAGENUMS is
// set.
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_RETURNDC 0x00000100
#define PD_HIDEPRINTTOFILE 0x00100000

typedef UINT_PTR(CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagPDA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPRINTHOOKPROC lpfnPrintHook;
  LPSETUPHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
} PRINTDLGA, *LPPRINTDLGA;

// The chosen printer's names, offsets in characters from the start of the block.
typedef struct tagDEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
} DEVNAMES, *LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

BOOL WINAPI PrintDlgA(LPPRINTDLGA pPD);
DWORD WINAPI CommDlgExtendedError(void);
