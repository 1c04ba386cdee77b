/*
 * Builds dialog templates in memory from tables and runs them as modal boxes. A dialog number
 * selects a header and a list of controls; RunDialog has both written into one block of WORDs in
 * the layout that DialogBoxIndirectParamA reads, runs the box and frees the block. Sizes are
 * scaled by the system font's base units, so a box keeps nearly the same pixel size under any
 * system font. InitDialogTables must run before the first dialog: until then the item tables are
 * null and a box would have no controls.
 */
#include "ui/DialogTemplates.h"

#include "resources/credits.h"
#include "shell/Process.h"

namespace {

const DWORD STYLE_BITMAP_BUTTON = WS_VISIBLE | BS_OWNERDRAW;   // 0x1000000B
// BS_RADIOBUTTON does not check itself when clicked, so the dialog procedure has to move the mark.
const DWORD STYLE_RADIO_BUTTON = WS_VISIBLE | BS_RADIOBUTTON;  // 0x10000004
const DWORD STYLE_ICON = WS_VISIBLE | SS_ICON;                 // 0x10000003
const DWORD STYLE_CENTRED_TEXT = WS_VISIBLE | SS_CENTER;       // 0x10000001

const char16_t BUTTON[] = u"BUTTON";
const char16_t STATIC[] = u"STATIC";
const char16_t EMPTY[] = u"";

// The null class pointer is what stops the builder's loop, so every item table must end with this
// entry.
#define END_OF_LIST {0, 0, 0, 0, 0, 0, nullptr, nullptr, 0, {0, 0, 0}}

const DialogItem ItemsUnused[] = {
    {64, 150, 48, 23, IDOK, STYLE_BITMAP_BUTTON, BUTTON, u"&OK", 0, {0, 0, 0}},
    END_OF_LIST,
};

const DialogItem ItemsInfo[] = {
    {39, 124, 104, 23, IDOK, STYLE_BITMAP_BUTTON, BUTTON, u"&Done", 0, {0, 0, 0}},
    {39, 35, 104, 23, IDC_ABOUT, STYLE_BITMAP_BUTTON, BUTTON, u"&About", 0, {0, 0, 0}},
    {39, 68, 104, 23, IDC_PRINT_OPTIONS, STYLE_BITMAP_BUTTON, BUTTON, u"&Printing Options", 0, {0, 0, 0}},
    END_OF_LIST,
};

const DialogItem ItemsPrintOptions[] = {
    {39, 53, 105, 12, IDC_OPTION_DEFAULT, STYLE_RADIO_BUTTON, BUTTON, EMPTY, 0, {0, 0, 0}},
    {39, 70, 105, 12, IDC_OPTION_ALTERNATE1, STYLE_RADIO_BUTTON, BUTTON, EMPTY, 0, {0, 0, 0}},
    {39, 87, 105, 12, IDC_OPTION_ALTERNATE2, STYLE_RADIO_BUTTON, BUTTON, EMPTY, 0, {0, 0, 0}},
    {64, 150, 48, 23, IDOK, STYLE_BITMAP_BUTTON, BUTTON, u"&OK", 0, {0, 0, 0}},
    END_OF_LIST,
};

// The credit lines come from the resources as 8-bit text; the template wants UTF-16.
const int CREDIT_LINES = 6;
const int CREDIT_LENGTH = 80;
char16_t CreditText[CREDIT_LINES][CREDIT_LENGTH];

// The credit rows point at the CreditText buffers, so InitDialogTables can fill in the text later
// without touching this table. For the SS_ICON control the text is the name of an icon resource,
// looked up in hInst.
DialogItem ItemsAbout[] = {
    {82, 22, 16, 16, 2500, STYLE_ICON, STATIC, u"TNTIcon", 0, {0, 0, 0}},
    {0, 48, 180, 9, 2501, STYLE_CENTRED_TEXT, STATIC, u"Tintamo 7: Toys", 0, {0, 0, 0}},
    {0, 58, 180, 9, 2502, STYLE_CENTRED_TEXT, STATIC, u"Version 4.1", 0, {0, 0, 0}},
    {0, 77, 180, 9, 2503, STYLE_CENTRED_TEXT, STATIC, CreditText[0], 0, {0, 0, 0}},
    {0, 87, 180, 9, 2519, STYLE_CENTRED_TEXT, STATIC, CreditText[1], 0, {0, 0, 0}},
    {0, 93, 180, 9, 2520, STYLE_CENTRED_TEXT, STATIC, CreditText[2], 0, {0, 0, 0}},
    {0, 99, 180, 9, 2521, STYLE_CENTRED_TEXT, STATIC, CreditText[3], 0, {0, 0, 0}},
    {0, 111, 180, 9, 2510, STYLE_CENTRED_TEXT, STATIC, CreditText[4], 0, {0, 0, 0}},
    {0, 125, 180, 9, 2509, STYLE_CENTRED_TEXT, STATIC, CreditText[5], 0, {0, 0, 0}},
    {64, 150, 48, 23, IDOK, STYLE_BITMAP_BUTTON, BUTTON, u"&OK", 0, {0, 0, 0}},
    END_OF_LIST,
};

const DialogItem ItemsEnding[] = {
    {177, 272, 48, 23, IDOK, STYLE_BITMAP_BUTTON, BUTTON, u"&OK", 0, {0, 0, 0}},
    END_OF_LIST,
};

// Returns the position just after the terminator. A null or empty text becomes a single 0 word,
// which in a template header means no menu, the default dialog class or no caption.
LPWORD WriteText(LPWORD lpPos, const char16_t* lpszText) {
  const char16_t* p = lpszText ? lpszText : EMPTY;
  while (*p) *lpPos++ = (WORD)*p++;
  *lpPos++ = 0;
  return lpPos;
}

}  // namespace

// The order here must match the assignments in InitDialogTables, since one number indexes both
// arrays. No style includes DS_SETFONT, so the point size and face are not written and the system
// font applies.
const DialogHeader DialogHeaders[DIALOG_TEMPLATE_COUNT] = {
    {WS_POPUP, 108, 60, 180, 180, EMPTY, EMPTY, EMPTY, 0, EMPTY},
    {WS_POPUP, 0, 0, 180, 180, EMPTY, EMPTY, EMPTY, 0, EMPTY},
    {WS_POPUP, 0, 0, 180, 180, EMPTY, EMPTY, EMPTY, 0, EMPTY},
    {WS_POPUP, 0, 0, 180, 180, EMPTY, EMPTY, EMPTY, 0, EMPTY},
    {WS_POPUP, 0, 0, 400, 300, EMPTY, EMPTY, EMPTY, 0, EMPTY},
};

const DialogItem* DialogItemTables[DIALOG_TEMPLATE_COUNT];

void InitDialogTables() {
  for (int i = 0; i < CREDIT_LINES; i++) {
    int n = 0;
    for (const char* p = CreditLines[i]; *p && n < CREDIT_LENGTH - 1; p++) {
      // The step through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not
      // 0xFFE9.
      CreditText[i][n++] = (char16_t)(unsigned char)*p;
    }
    CreditText[i][n] = 0;
  }
  DialogItemTables[0] = ItemsUnused;
  DialogItemTables[1] = ItemsInfo;
  DialogItemTables[2] = ItemsPrintOptions;
  DialogItemTables[3] = ItemsAbout;
  DialogItemTables[4] = ItemsEnding;
}

// Rounds up to a multiple of 4, where each control record must begin: an address ending in 2 moves
// on to 4, while one ending in 4 stays.
LPWORD AlignToDword(LPWORD lpPos) {
  return (LPWORD)(((ULONG_PTR)lpPos + 3) & ~(ULONG_PTR)3);
}

LPWORD WriteDialogHeader(LPWORD lpBlock, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                         const char16_t* lpszMenu, const char16_t* lpszClass,
                         const char16_t* lpszCaption, WORD wPointSize, const char16_t* lpszFace) {
  LPWORD p = lpBlock;
  *p++ = LOWORD(dwStyle);
  *p++ = HIWORD(dwStyle);
  *p++ = 0;  // extended style
  *p++ = 0;
  *p++ = 0;  // control count, counted up by the builder
  *p++ = (WORD)x;
  *p++ = (WORD)y;
  *p++ = (WORD)nWidth;
  *p++ = (WORD)nHeight;
  p = WriteText(p, lpszMenu);
  p = WriteText(p, lpszClass);
  p = WriteText(p, lpszCaption);
  // The dialog manager expects a point size and face name only when this style is set; written
  // without it, they would be read as the start of the first control.
  if (dwStyle & DS_SETFONT) {
    *p++ = wPointSize;
    p = WriteText(p, lpszFace);
  }
  return p;
}

LPWORD WriteDialogItem(LPWORD lpPos, int x, int y, int nWidth, int nHeight, int nId, DWORD dwStyle,
                       const char16_t* lpszClass, const char16_t* lpszText,
                       BYTE /*bCreationDataSize*/, const BYTE* /*lpCreationData*/) {
  LPWORD p = AlignToDword(lpPos);
  DWORD dwChildStyle = dwStyle | WS_CHILD;
  *p++ = LOWORD(dwChildStyle);
  *p++ = HIWORD(dwChildStyle);
  *p++ = 0;  // extended style
  *p++ = 0;
  *p++ = (WORD)x;
  *p++ = (WORD)y;
  *p++ = (WORD)nWidth;
  *p++ = (WORD)nHeight;
  *p++ = LOWORD(nId);
  p = WriteText(p, lpszClass);
  p = WriteText(p, lpszText);
  *p++ = 0;  // no creation data
  return p;
}

HGLOBAL BuildDialogTemplateWithUnits(const DialogHeader& header, const DialogItem* lpItems, int bx, int by,
                                     SIZE_T* lpcbUsed) {
  // The writers take no end pointer, so the header, controls and texts must together fit in
  // DIALOG_BLOCK_SIZE. Zeroed memory also makes the alignment gaps between controls zero.
  HGLOBAL hBlock = GlobalAlloc(GMEM_ZEROINIT, DIALOG_BLOCK_SIZE);
  if (!hBlock) return NULL;
  LPWORD lpBlock = (LPWORD)GlobalLock(hBlock);
  // One table unit stands for two pixels. With base units of 10 by 20, a width of 180 becomes 180
  // * 8 / 10 = 144 dialog units, which Windows turns into 144 * 10 / 4 = 360 pixels. Division
  // drops the remainder, so a size can come out slightly smaller. The header's x and y are passed
  // on unscaled.
  LPWORD p = WriteDialogHeader(lpBlock, header.dwStyle, header.x, header.y, header.wWidth * 8 / bx,
                               header.wHeight * 16 / by, header.lpszMenu, header.lpszClass,
                               header.lpszCaption, header.wPointSize, header.lpszFace);
  // The fifth word of the header is the control count; it must equal the number of records that
  // follow.
  WORD& wCount = lpBlock[4];
  for (const DialogItem* lpItem = lpItems; lpItem && lpItem->lpszClass; lpItem++) {
    p = WriteDialogItem(p, lpItem->x * 8 / bx, lpItem->y * 16 / by, lpItem->nWidth * 8 / bx,
                        lpItem->nHeight * 16 / by, lpItem->nId, lpItem->dwStyle, lpItem->lpszClass,
                        lpItem->lpszText, lpItem->bCreationDataSize, lpItem->abCreationData);
    wCount++;
  }
  if (lpcbUsed) *lpcbUsed = (SIZE_T)((LPBYTE)p - (LPBYTE)lpBlock);
  GlobalUnlock(hBlock);
  return hBlock;
}

// The number must lie from 0 to DIALOG_TEMPLATE_COUNT - 1, as it indexes both arrays directly. The
// caller frees the returned block.
HGLOBAL BuildDialogTemplate(int n) {
  LONG lUnits = GetDialogBaseUnits();
  return BuildDialogTemplateWithUnits(DialogHeaders[n], DialogItemTables[n], LOWORD(lUnits), HIWORD(lUnits),
                                      nullptr);
}

INT_PTR RunDialog(HWND hwndOwner, int n, DLGPROC lpDialogProc, LPARAM lParam) {
  HGLOBAL hBlock = BuildDialogTemplate(n);
  if (!hBlock) {
    MessageBoxA(hwndOwner, LoadStr(13, 0), LoadStr(5, 1), MB_OK);
    return 0;
  }
  LPCDLGTEMPLATEA lpTemplate = (LPCDLGTEMPLATEA)GlobalLock(hBlock);
  // Returns only once the box has closed, so the template stays locked for the box's whole life
  // and is freed afterwards.
  INT_PTR nResult = DialogBoxIndirectParamA(hInst, lpTemplate, hwndOwner, lpDialogProc, lParam);
  GlobalUnlock(hBlock);
  GlobalFree(hBlock);
  return nResult;
}
