/*
 * Creates the buttons of the frame from position tables, loads their bitmaps and paints them when
 * they ask for it. A click on a palette or colour button first changes the shared selection
 * (PButton, PaletteInUse, CButton, FillColor) and then makes the affected buttons repaint;
 * DrawPanelButton reads that selection to choose the bitmap and its plain or highlighted half.
 * CreateControlPanel has to run before the drawing, since it fills the window handles and the
 * bitmap arrays, and FreeControlPanelBitmaps empties the bitmap arrays again.
 */
#include "ui/ControlPanel.h"

#include "shell/Diagnostics.h"
#include "shell/Process.h"
#include "sound/SoundEffects.h"
#include "ui/BitmapHelpers.h"

ButtonRecord ToolButtons[NUM_TOOL_BUTTONS] = {
    {NULL, IDC_QUIT, 12, 12, 96, 45},   {NULL, IDC_PRINT, 318, 12, 79, 45},
    {NULL, IDC_CLEAR, 403, 12, 79, 45}, {NULL, IDC_INFO, 692, 12, 96, 45},
    {NULL, IDC_UP, 267, 543, 53, 45},   {NULL, IDC_DOWN, 480, 543, 53, 45},
};

ButtonRecord PaletteButtons[NUM_PALETTE_BUTTONS] = {
    {NULL, 2000, 114, 12, 45, 45}, {NULL, 2001, 165, 12, 45, 45}, {NULL, 2002, 216, 12, 45, 45},
    {NULL, 2003, 267, 12, 45, 45}, {NULL, 2004, 488, 12, 45, 45}, {NULL, 2005, 539, 12, 45, 45},
    {NULL, 2006, 590, 12, 45, 45}, {NULL, 2007, 641, 12, 45, 45},
};

// Down the left edge, along the bottom, up the right edge.
ButtonRecord ColorButtons[NUM_COLOR_BUTTONS] = {
    {NULL, 2008, 12, 84, 45, 45},   {NULL, 2009, 12, 135, 45, 45},  {NULL, 2010, 12, 186, 45, 45},
    {NULL, 2011, 12, 237, 45, 45},  {NULL, 2012, 12, 288, 45, 45},  {NULL, 2013, 12, 339, 45, 45},
    {NULL, 2014, 12, 390, 45, 45},  {NULL, 2015, 12, 441, 45, 45},  {NULL, 2016, 12, 492, 45, 45},
    {NULL, 2017, 12, 543, 45, 45},  {NULL, 2018, 62, 543, 45, 45},  {NULL, 2019, 114, 543, 45, 45},
    {NULL, 2020, 165, 543, 45, 45}, {NULL, 2021, 216, 543, 45, 45}, {NULL, 2022, 539, 543, 45, 45},
    {NULL, 2023, 590, 543, 45, 45}, {NULL, 2024, 641, 543, 45, 45}, {NULL, 2025, 692, 543, 45, 45},
    {NULL, 2026, 743, 543, 45, 45}, {NULL, 2027, 743, 492, 45, 45}, {NULL, 2028, 743, 441, 45, 45},
    {NULL, 2029, 743, 390, 45, 45}, {NULL, 2030, 743, 339, 45, 45}, {NULL, 2031, 743, 288, 45, 45},
    {NULL, 2032, 743, 237, 45, 45}, {NULL, 2033, 743, 186, 45, 45}, {NULL, 2034, 743, 135, 45, 45},
    {NULL, 2035, 743, 84, 45, 45},
};

// In the order of the command ids from IDC_QUIT, because the bitmaps loaded from here are picked
// by id - IDC_QUIT. The first name of a pair is the released look, the second the pressed one.
static const LPCSTR ToolBitmapNames[NUM_TOOL_BUTTONS][2] = {
    {"QuitBtn", "QuitBtnDn"},   {"PrintBtn", "PrintBtnDn"}, {"ClearBtn", "ClearBtnDn"},
    {"InfoBtn", "InfoBtnDn"},   {"UpBtn", "UpBtnDn"},       {"DownBtn", "DownBtnDn"},
};

HBITMAP hbmToolUp[NUM_TOOL_BUTTONS];
HBITMAP hbmToolDown[NUM_TOOL_BUTTONS];
HBITMAP hbmPalette[NUM_PALETTE_BUTTONS];
HBITMAP hbmColor[NUM_FILL_COLORS];

static void CreateButtons(HWND hwndMain, ButtonRecord* lpButtons, int nCount) {
  for (int i = 0; i < nCount; i++) {
    ButtonRecord& button = lpButtons[i];
    button.hwnd = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, button.x,
                                  button.y, button.nWidth, button.nHeight, hwndMain,
                                  (HMENU)(INT_PTR)button.nId, hInst, NULL);
  }
}

// The button repaints itself at each change of its pressed state.
static void RedrawButton(const ButtonRecord& button) {
  // Two messages, because a button repaints only when its state changes; the pair ends with the
  // button released.
  SendMessageA(button.hwnd, BM_SETSTATE, 1, 0);
  SendMessageA(button.hwnd, BM_SETSTATE, 0, 0);
}

LRESULT CreateControlPanel(HWND hwndMain) {
  CreateButtons(hwndMain, ToolButtons, NUM_TOOL_BUTTONS);
  for (int i = 0; i < NUM_TOOL_BUTTONS; i++) {
    hbmToolUp[i] = LoadBitmapA(hInst, ToolBitmapNames[i][0]);
    hbmToolDown[i] = LoadBitmapA(hInst, ToolBitmapNames[i][1]);
  }
  CreatePaletteButtons(hwndMain);
  CreateColorButtons(hwndMain);
  RECT rc;
  GetClientRect(hwndMain, &rc);
  InvalidateRect(hwndMain, &rc, FALSE);
  return 0;
}

void FreeControlPanelBitmaps() {
  for (HBITMAP& hbm : hbmToolUp) DeleteBitmapHandle(hbm);
  for (HBITMAP& hbm : hbmToolDown) DeleteBitmapHandle(hbm);
  for (HBITMAP& hbm : hbmColor) DeleteBitmapHandle(hbm);
  for (HBITMAP& hbm : hbmPalette) DeleteBitmapHandle(hbm);
}

void CreatePaletteButtons(HWND hwndMain) {
  CreateButtons(hwndMain, PaletteButtons, NUM_PALETTE_BUTTONS);
  for (int p = 0; p < NUM_PALETTE_BUTTONS; p++)
    hbmPalette[p] = LoadBitmapA(hInst, MAKEINTRESOURCEA(FIRST_PALETTE_RESOURCE + p));
}

void CreateColorButtons(HWND hwndMain) {
  CreateButtons(hwndMain, ColorButtons, NUM_COLOR_BUTTONS);
  // All 224 colours are loaded at once, so turning a palette page only moves an index. Entry i is
  // fill colour i + 1: colour 29 is hbmColor[28], loaded from resource 129.
  for (int i = 0; i < NUM_FILL_COLORS; i++)
    hbmColor[i] = LoadBitmapA(hInst, MAKEINTRESOURCEA(FIRST_COLOR_RESOURCE + i));
}

BOOL DrawPanelButton(const DRAWITEMSTRUCT* lpDrawItem) {
  int nId = (int)lpDrawItem->CtlID;
  if (nId == IDC_START) return DrawBitmapButton(lpDrawItem, "OKButtonDown", "OKButtonUp");

  BOOL bHighlight = (lpDrawItem->itemState & ODS_FOCUS) != 0;
  HBITMAP hbm;
  if (nId >= IDC_QUIT && nId <= IDC_DOWN) {
    BOOL bPressed = (lpDrawItem->itemState & ODS_SELECTED) != 0;
    hbm = bPressed ? hbmToolDown[nId - IDC_QUIT] : hbmToolUp[nId - IDC_QUIT];
    // A tool shows its pressed state with a second bitmap, so the focus must not select a lower
    // half here.
    bHighlight = FALSE;
  } else if (nId >= ID_FIRST_PALETTE && nId < ID_FIRST_COLOR) {
    hbm = hbmPalette[nId - ID_FIRST_PALETTE];
    bHighlight = bHighlight || nId == PButton;
  } else if (nId >= ID_FIRST_COLOR && nId <= ID_LAST_COLOR) {
    // On palette page 2001 PaletteInUse is 28, so button 2008 shows hbmColor[28], which is fill
    // colour 29.
    hbm = hbmColor[(nId - ID_FIRST_COLOR) + PaletteInUse];
    bHighlight = bHighlight || nId == CButton;
  } else {
    return FALSE;
  }

  const RECT& rc = lpDrawItem->rcItem;
  HDC hdcMem = CreateCompatibleDC(lpDrawItem->hDC);
  HGDIOBJ hOld = SelectObject(hdcMem, hbm);
  // Palette and colour bitmaps carry two looks, one above the other: a button 45 pixels high is
  // copied from source row 0 when plain and from row 45 when highlighted. The right and bottom
  // edges serve as width and height, which holds because the item rectangle of an owner-drawn
  // button starts at 0, 0.
  BitBlt(lpDrawItem->hDC, rc.left, rc.top, rc.right, rc.bottom, hdcMem, 0,
         bHighlight ? rc.bottom : 0, SRCCOPY);
  SelectObject(hdcMem, hOld);
  DeleteDC(hdcMem);
  return TRUE;
}

LRESULT OnPaletteButton(int nId) {
  LogLine("PaletteInUse %i", PaletteInUse);
  // Taken before PButton changes, as the button that loses the selection has to be redrawn below.
  int nOld = PButton - ID_FIRST_PALETTE;
  LogLine("bt %i = PButton %i - PB01 %i", nOld, PButton, ID_FIRST_PALETTE);
  PlayWave(SOUND_CLICK);
  PButton = nId;
  PaletteInUse = (nId - ID_FIRST_PALETTE) * NUM_COLOR_BUTTONS;
  // Needs the new PButton. Page 2003 with colour button 2010 gives 3 * 28 + 2 + 1 = 87.
  FillColor = ColorOfButton(PButton, CButton);
  LogLine("PaletteInUse %i", PaletteInUse);
  // The redraws come after the selection is updated, because DrawPanelButton runs during each of
  // them and reads it. All colour buttons follow, since each one now stands for a colour of the
  // new page.
  RedrawButton(PaletteButtons[nOld]);
  for (int i = 0; i < NUM_COLOR_BUTTONS; i++) RedrawButton(ColorButtons[i]);
  return 0;
}

LRESULT OnColorButton(int nId) {
  int nOld = CButton - ID_FIRST_COLOR;
  PlayWave(SOUND_CLICK);
  CButton = nId;
  LogLine("FillColor %i", FillColor);
  FillColor = ColorOfButton(PButton, CButton);
  LogLine("FillColor %i = (WParam %i -  CB01 %i + 1 ) + PaletteInUse %i", FillColor, nId,
          ID_FIRST_COLOR, PaletteInUse);
  // CButton has already moved on, so the former button is drawn plain unless it has the focus. If
  // the same button was chosen again, it is redrawn highlighted.
  RedrawButton(ColorButtons[nOld]);
  return 0;
}
