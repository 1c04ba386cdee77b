// The frame of owner-drawn buttons around the picture: six tools, eight palette pages, 28 colours,
// and the selection of the fill colour.
#pragma once

#include <windows.h>

#include "shell/ButtonRecord.h"
#include "ui/ColorSelection.h"

const int NUM_TOOL_BUTTONS = 6;  // ids 1001..1006
const int FIRST_PALETTE_RESOURCE = 91;  // palette page p: 91 + p
const int FIRST_COLOR_RESOURCE = 101;   // fill colour n: 100 + n

extern ButtonRecord ToolButtons[NUM_TOOL_BUTTONS];
extern ButtonRecord PaletteButtons[NUM_PALETTE_BUTTONS];
extern ButtonRecord ColorButtons[NUM_COLOR_BUTTONS];

// Tool bitmaps indexed by command id - 1001; colours by colour number - 1.
extern HBITMAP hbmToolUp[NUM_TOOL_BUTTONS];
extern HBITMAP hbmToolDown[NUM_TOOL_BUTTONS];
extern HBITMAP hbmPalette[NUM_PALETTE_BUTTONS];
extern HBITMAP hbmColor[NUM_FILL_COLORS];

LRESULT CreateControlPanel(HWND hwndMain);
// Deletes the panel bitmaps that are held, in the order tools up, tools down, colours, palette pages.
void FreeControlPanelBitmaps();
void CreatePaletteButtons(HWND hwndMain);
void CreateColorButtons(HWND hwndMain);
BOOL DrawPanelButton(const DRAWITEMSTRUCT* lpDrawItem);
LRESULT OnPaletteButton(int nId);
LRESULT OnColorButton(int nId);
