#include "ui/ColorSelection.h"

int PButton = 2001;
int PaletteInUse = 28;
int CButton = ID_FIRST_COLOR;
int FillColor = 29;  // what the highlighted colour button shows at the start

int ColorOfButton(int nPButton, int nCButton) {
  return (nPButton - ID_FIRST_PALETTE) * NUM_COLOR_BUTTONS + (nCButton - ID_FIRST_COLOR) + 1;
}
