// The frame of owner-drawn buttons around the picture: six tools, eight palette pages, 28 colours,
// and the selection of the fill colour.
#pragma once

#include <windows.h>

#include "ui/ButtonRecord.h"

const int NUM_TOOL_BUTTONS = 6;     // ids 1001..1006
const int NUM_PALETTE_BUTTONS = 8;  // ids 2000..2007
const int NUM_COLOR_BUTTONS = 28;   // ids 2008..2035
const int NUM_FILL_COLORS = 224;
const int ID_FIRST_PALETTE = 2000;  // PB01
const int ID_FIRST_COLOR = 2008;    // CB01
const int ID_LAST_COLOR = 2035;
const int FIRST_PALETTE_RESOURCE = 91;  // palette page p: 91 + p
const int FIRST_COLOR_RESOURCE = 101;   // fill colour n: 100 + n
const int BUTTON_HIGHLIGHT_ROW = 45;    // palette and colour bitmaps: the highlighted half

extern ButtonRecord ToolButtons[NUM_TOOL_BUTTONS];
extern ButtonRecord PaletteButtons[NUM_PALETTE_BUTTONS];
extern ButtonRecord ColorButtons[NUM_COLOR_BUTTONS];

// Tool bitmaps indexed by command id - 1001; colours by colour number - 1.
extern HBITMAP hbmToolUp[NUM_TOOL_BUTTONS];
extern HBITMAP hbmToolDown[NUM_TOOL_BUTTONS];
extern HBITMAP hbmPalette[NUM_PALETTE_BUTTONS];
extern HBITMAP hbmColor[NUM_FILL_COLORS];

extern int PButton;       // current palette-page button, 2000..2007
extern int PaletteInUse;  // (PButton - 2000) x 28
extern int CButton;       // current colour button, 2008..2035
extern int FillColor;     // the colour a click fills with, 1..224

// The fill colour that colour button nCButton stands for on palette page nPButton.
int ColorOfButton(int nPButton, int nCButton);

LRESULT CreateControlPanel(HWND hwndMain);
void CreatePaletteButtons(HWND hwndMain);
void CreateColorButtons(HWND hwndMain);
BOOL DrawPanelButton(const DRAWITEMSTRUCT* lpDrawItem);
LRESULT OnPaletteButton(WPARAM wParam);
LRESULT OnColorButton(WPARAM wParam);
