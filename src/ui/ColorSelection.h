// The colour selection: the current palette page and colour button, and the fill colour.
#pragma once

const int NUM_PALETTE_BUTTONS = 8;  // ids 2000..2007
const int NUM_COLOR_BUTTONS = 28;   // ids 2008..2035
const int NUM_FILL_COLORS = 224;
const int ID_FIRST_PALETTE = 2000;  // PB01
const int ID_FIRST_COLOR = 2008;    // CB01
const int ID_LAST_COLOR = 2035;

extern int PButton;       // current palette-page button, 2000..2007
extern int PaletteInUse;  // (PButton - 2000) x 28
extern int CButton;       // current colour button, 2008..2035
extern int FillColor;     // the colour a click fills with, 1..224

// The fill colour that colour button nCButton stands for on palette page nPButton.
int ColorOfButton(int nPButton, int nCButton);
