// The system's dialogs as constant tables, built into in-memory dialog templates and run modally.
#pragma once

#include <windows.h>

// Sizes and positions are in table units of two screen pixels. The builder counts the controls
// itself: the header keeps no item count.
struct DialogHeader {
  DWORD dwStyle;
  WORD x;
  WORD y;
  WORD wWidth;
  WORD wHeight;
  const char16_t* lpszMenu;
  const char16_t* lpszClass;
  const char16_t* lpszCaption;
  WORD wPointSize;
  const char16_t* lpszFace;
};

struct DialogItem {
  int x;
  int y;
  int nWidth;
  int nHeight;
  int nId;
  DWORD dwStyle;               // without WS_CHILD, which the builder adds
  const char16_t* lpszClass;   // null ends the list
  const char16_t* lpszText;
  BYTE bCreationDataSize;      // always 0; not copied
  BYTE abCreationData[3];      // always 0; not copied
};

const int DIALOG_TEMPLATE_COUNT = 5;
const int DIALOG_INFO = 1;
const int DIALOG_PRINT_OPTIONS = 2;
const int DIALOG_ABOUT = 3;
const int DIALOG_ENDING = 4;
// The ids of the Info and Printing Options dialogs' own controls.
const int IDC_ABOUT = 110;
const int IDC_PRINT_OPTIONS = 111;
const int IDC_OPTION_DEFAULT = 112;  // the printing options' radio buttons, in the options' order
const int IDC_OPTION_ALTERNATE1 = 113;
const int IDC_OPTION_ALTERNATE2 = 114;
const SIZE_T DIALOG_BLOCK_SIZE = 4096;

extern const DialogHeader DialogHeaders[DIALOG_TEMPLATE_COUNT];
extern const DialogItem* DialogItemTables[DIALOG_TEMPLATE_COUNT];

void InitDialogTables();
HGLOBAL BuildDialogTemplate(int n);
// Template building with explicit base units; *lpcbUsed receives the bytes written.
HGLOBAL BuildDialogTemplateWithUnits(const DialogHeader& header, const DialogItem* lpItems, int bx, int by,
                                     SIZE_T* lpcbUsed);
LPWORD WriteDialogHeader(LPWORD lpBlock, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                         const char16_t* lpszMenu, const char16_t* lpszClass,
                         const char16_t* lpszCaption, WORD wPointSize, const char16_t* lpszFace);
LPWORD WriteDialogItem(LPWORD lpPos, int x, int y, int nWidth, int nHeight, int nId, DWORD dwStyle,
                       const char16_t* lpszClass, const char16_t* lpszText,
                       BYTE bCreationDataSize, const BYTE* lpCreationData);
LPWORD AlignToDword(LPWORD lpPos);
INT_PTR RunDialog(HWND hwndOwner, int n, DLGPROC lpDialogProc, LPARAM lParam);
