// The colour a colour button stands for on a palette page.
#include <gtest/gtest.h>

#include "ui/ColorSelection.h"

namespace {

TEST(ColorOfButton, MapsPalettePageAndButtonToTheFillColour) {
  struct Case {
    int nPButton, nCButton, nColor;
  } cases[] = {
      {2000, 2008, 1}, {2007, 2035, 224}, {2004, 2012, 117}, {2005, 2020, 153}, {2001, 2008, 29},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColorOfButton(c.nPButton, c.nCButton), c.nColor) << c.nPButton << "/" << c.nCButton;
}

TEST(ColorOfButton, PalettePage2005ShowsColours141To168) {
  for (int k = 0; k < NUM_COLOR_BUTTONS; k++) EXPECT_EQ(ColorOfButton(2005, ID_FIRST_COLOR + k), 141 + k);
}

TEST(ColorSelection, StartsOnTheColourTheHighlightedButtonShows) {
  EXPECT_EQ(PButton, 2001);
  EXPECT_EQ(PaletteInUse, 28);
  EXPECT_EQ(CButton, 2008);
  EXPECT_EQ(FillColor, 29);  // colour button 1 of palette page 2
}

}  // namespace
