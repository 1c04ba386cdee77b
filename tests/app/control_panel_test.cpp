// The control panel: choosing palette pages and colours, with their sound, log lines and looks.
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "coloring_screen.h"
#include "pages/PageTurn.h"

namespace {

// Coordinates are those of the main window, as null_click takes them, and halves round down: a 45
// by 45 button at (539, 12) gives (561, 34).
POINT CentreOf(const ButtonRecord& button) { return {button.x + button.nWidth / 2, button.y + button.nHeight / 2}; }
void ClickButton(const ButtonRecord& button) { null_click(CentreOf(button).x, CentreOf(button).y); }

// The mask drops the top byte, so that the result compares equal to a plain 24-bit colour.
uint32_t ScreenPixel(int x, int y) { return null_screen_pixel(x, y) & 0xFFFFFF; }

// The path is relative, so this reads the log in the current folder, also while the program still
// runs. If the file can't be opened the result is an empty string, which then shows up as the
// first expected line missing.
std::string ReadLog() {
  std::ifstream file("log.txt");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lines appear in this order in the log.
void ExpectLinesInOrder(const std::string& log, const std::vector<std::string>& lines) {
  // Each search starts where the last match ended, on its newline, so the same text can't serve
  // two entries. Other log lines may stand between them. Only the end of a line is pinned:
  // "PaletteInUse 140" would also match the long "FillColor 153 = ..." line, but then the
  // "FillColor 141" expected after it would have to come later still.
  size_t at = 0;
  for (const std::string& line : lines) {
    size_t found = log.find(line + "\n", at);
    // ASSERT_NE returns from this helper alone, which is why it has to be void; the step that
    // called it goes on.
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << log;
    at = found + line.size();
  }
}

// The count runs from the last null_audio_clear_events, not from the last call, so successive
// checks in a test expect 1, 2 and so on.
int ClicksHeard() {
  int n = 0;
  for (const Heard& h : EffectsHeard()) n += h.kind == NullEffect::Play && h.nSound == SOUND_CLICK;
  return n;
}

TEST(ControlPanelTest, PalettePage5AndColourButton12GiveColour153) {
  WorkFolder folder;
  WriteLayoutPages(1);
  // Set before the program starts, because the last step reads the log that this run has written.
  setenv("TINTAMO_LOG", "1", 1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
       null_audio_clear_events();
       ClickButton(PaletteButtons[5]);
     })
      .WaitUntil([] { return PButton == 2005; })
      .Then([] {
        EXPECT_EQ(ClicksHeard(), 1);
        // A palette page holds 28 colours, so page 5 starts after 5 * 28 = 140, and its first
        // button gives 141.
        EXPECT_EQ(PaletteInUse, 140);
        EXPECT_EQ(FillColor, 141);
        // The 28 colour buttons show the page's colours 141..168 at their centres.
        for (int k = 0; k < NUM_COLOR_BUTTONS; k++) {
          POINT pt = CentreOf(ColorButtons[k]);
          EXPECT_EQ(ScreenPixel(pt.x, pt.y), ColorRgb(141 + k)) << "button " << k;
        }
        // The last argument is the row in the button's bitmap where the expected picture starts: 0
        // for the plain look, 45 for the highlighted one below it.
        EXPECT_EQ(ButtonMismatches(PaletteButtons[1], hbmPalette[1], 0), 0);  // no longer highlighted
        EXPECT_EQ(ButtonMismatches(PaletteButtons[5], hbmPalette[5], 45), 0);
        ClickButton(ColorButtons[12]);
      })
      .WaitUntil([] { return CButton == 2020; })
      .Then([] {
        EXPECT_EQ(ClicksHeard(), 2);
        EXPECT_EQ(FillColor, 153);
        // hbmColor counts from 0 and colours from 1, so colour 141 is drawn with hbmColor[140] and
        // colour 153 with hbmColor[152].
        EXPECT_EQ(ButtonMismatches(ColorButtons[0], hbmColor[140], 0), 0);
        EXPECT_EQ(ButtonMismatches(ColorButtons[12], hbmColor[152], 45), 0);
        // Filling an area shows that the chosen colour reaches the page image and the screen, not
        // just FillColor.
        null_click(kSmall.Centre().x, kSmall.Centre().y);
      })
      .WaitUntil([] { return CountInArea(kSmall, 153) == kSmall.Pixels() && ScreenMismatches() == 0; })
      .Then([] {
        // The last line spells out the sum: 2020 - 2008 + 1 + 140 = 153.
        ExpectLinesInOrder(ReadLog(), {
                                          "PaletteInUse 28",
                                          "bt 1 = PButton 2001 - PB01 2000",
                                          "PaletteInUse 140",
                                          "FillColor 141",
                                          "FillColor 153 = (WParam 2020 -  CB01 2008 + 1 ) + PaletteInUse 140",
                                      });
      });
  app.Run();
}

TEST(ControlPanelTest, ChoosingTheCurrentPageOrColourAgainStillClicks) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  // Page 1 and its first colour are current from the start, so these clicks change no variable
  // that a WaitUntil could watch. The sound count is what proves that they were handled.
  app.Then([] {
       null_audio_clear_events();
       ClickButton(PaletteButtons[1]);
     })
      .Then([] {
        EXPECT_EQ(ClicksHeard(), 1);
        EXPECT_EQ(FillColor, 29);
        ClickButton(ColorButtons[0]);
      })
      .Then([] {
        EXPECT_EQ(ClicksHeard(), 2);
        EXPECT_EQ(PButton, 2001);
        EXPECT_EQ(CButton, 2008);
        EXPECT_EQ(FillColor, 29);
        EXPECT_EQ(ButtonMismatches(ColorButtons[0], hbmColor[28], 45), 0);
        EXPECT_EQ(ButtonMismatches(ColorButtons[1], hbmColor[29], 0), 0);
      });
  app.Run();
}

// The second press of a double-click chooses the page or colour once more, as a click does.
TEST(ControlPanelTest, DoubleClickOnAPageOrColourButtonChoosesItAgain) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
       null_audio_clear_events();
       // Both clicks are sent in one step, with no wait between them, so that the second press can
       // count as a double-click.
       ClickButton(PaletteButtons[5]);
       ClickButton(PaletteButtons[5]);
     })
      .WaitUntil([] { return ClicksHeard() == 2; })
      .Then([] {
        EXPECT_EQ(PButton, 2005);
        EXPECT_EQ(PaletteInUse, 140);
        EXPECT_EQ(FillColor, 141);
        EXPECT_EQ(ButtonMismatches(PaletteButtons[5], hbmPalette[5], 45), 0);
        ClickButton(ColorButtons[12]);
        ClickButton(ColorButtons[12]);
      })
      .WaitUntil([] { return ClicksHeard() == 4; })
      .Then([] {
        EXPECT_EQ(CButton, 2020);
        EXPECT_EQ(FillColor, 153);
        EXPECT_EQ(ButtonMismatches(ColorButtons[12], hbmColor[152], 45), 0);
        EXPECT_EQ(ButtonMismatches(ColorButtons[0], hbmColor[140], 0), 0);
        null_click(kSmall.Centre().x, kSmall.Centre().y);
      })
      .WaitUntil([] { return CountInArea(kSmall, 153) == kSmall.Pixels(); });
  app.Run();
}

// After a click on a colour or page button the keys act on the main window at once, without a
// pointer move: Space does not choose the colour again, the page and Info keys work.
TEST(ControlPanelTest, KeysWorkRightAfterAButtonClick) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
       null_audio_clear_events();
       ClickButton(ColorButtons[3]);
     })
      .WaitUntil([] { return CButton == 2011; })
      .Then([] {
        // Checked without any null_mouse_move, since a pointer move could bring the focus back by
        // itself and hide a button that keeps it.
        EXPECT_EQ(GetFocus(), hWndMain);
        // A focused button would take Space as a press, giving a second click sound. The colour
        // alone wouldn't show it, as choosing button 3 again leaves 28 + 3 + 1 = 32.
        null_key_press(VK_SPACE, ' ');
      })
      .Then([] {
        EXPECT_EQ(ClicksHeard(), 1);
        EXPECT_EQ(FillColor, 32);
        ClickButton(PaletteButtons[2]);
      })
      .WaitUntil([] { return PButton == 2002; })
      .Then([] { null_key_press(VK_NEXT); })
      .WaitUntil([] { return nCurrentPage == 1; })
      .Then([] {
        // One click for the colour and one for the palette page; turning the page by key adds
        // none.
        EXPECT_EQ(ClicksHeard(), 2);
        ClickButton(ColorButtons[4]);
      })
      .WaitUntil([] { return CButton == 2012; })
      .Then([] { null_key_press('I', 'i'); })
      .WaitUntil([] { return bBusy == 1; })
      .Then([] { null_key_press(VK_ESCAPE); })
      .WaitUntil([] { return bBusy == 0; });
  app.Run();
}

// Palette-page and colour buttons are highlighted while current or focused, whatever their
// pressed state.
TEST(ControlPanelTest, FocusHighlightsAButtonThatIsNotCurrent) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
    // SetFocus delivers its focus messages before it returns, so the looks are checked in the same
    // step. Page 1 is in use, hence the offset of 28 into hbmColor.
    SetFocus(ColorButtons[5].hwnd);
    EXPECT_EQ(ButtonMismatches(ColorButtons[5], hbmColor[28 + 5], 45), 0);
    SetFocus(PaletteButtons[3].hwnd);
    EXPECT_EQ(ButtonMismatches(ColorButtons[5], hbmColor[28 + 5], 0), 0);
    EXPECT_EQ(ButtonMismatches(PaletteButtons[3], hbmPalette[3], 45), 0);
    // BM_SETSTATE changes only the pressed state: it moves no focus and sends no command, so the
    // button is pressed here without being chosen.
    SendMessageA(PaletteButtons[3].hwnd, BM_SETSTATE, 1, 0);
    EXPECT_EQ(ButtonMismatches(PaletteButtons[3], hbmPalette[3], 45), 0);
    SendMessageA(PaletteButtons[3].hwnd, BM_SETSTATE, 0, 0);
    SetFocus(hWndMain);
    EXPECT_EQ(ButtonMismatches(PaletteButtons[3], hbmPalette[3], 0), 0);
    // The current ones keep their highlight without the focus.
    EXPECT_EQ(ButtonMismatches(PaletteButtons[1], hbmPalette[1], 45), 0);
    EXPECT_EQ(ButtonMismatches(ColorButtons[0], hbmColor[28], 45), 0);
  });
  app.Run();
}

// A tool button shows its pressed bitmap only while it is pressed.
TEST(ControlPanelTest, ToolButtonsShowTheirPressedBitmapWhilePressed) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
    for (int i = 0; i < NUM_TOOL_BUTTONS; i++) {
      const ButtonRecord& button = ToolButtons[i];
      EXPECT_EQ(ButtonMismatches(button, hbmToolUp[i], 0), 0) << button.nId;
      // Pressing by message instead of by click keeps the tool's command from running.
      SendMessageA(button.hwnd, BM_SETSTATE, 1, 0);
      EXPECT_EQ(ButtonMismatches(button, hbmToolDown[i], 0), 0) << button.nId;
      // Guards the check above it: if both bitmaps looked alike, a button that never changed would
      // pass.
      EXPECT_GT(ButtonMismatches(button, hbmToolUp[i], 0), 0) << button.nId;
      SendMessageA(button.hwnd, BM_SETSTATE, 0, 0);
      EXPECT_EQ(ButtonMismatches(button, hbmToolUp[i], 0), 0) << button.nId;
    }
  });
  app.Run();
}

// Where every button of the panel is, written out by hand from the layout rather than taken from
// the program's tables: each button's window, its picture on the screen there, and a click just
// inside two of its corners.
struct Placed {
  int nId, x, y, nWidth, nHeight;
};
// The number ranges matter to the test below: 1001 to 1006 are tools, 2000 to 2007 palette pages,
// 2008 to 2035 colours. The colours run down the left edge, along the bottom with a gap for two
// tools, and up the right edge.
const Placed kPanelLayout[] = {
    {1001, 12, 12, 96, 45},   {1002, 318, 12, 79, 45},  {1003, 403, 12, 79, 45},  {1004, 692, 12, 96, 45},
    {1005, 267, 543, 53, 45}, {1006, 480, 543, 53, 45}, {2000, 114, 12, 45, 45},  {2001, 165, 12, 45, 45},
    {2002, 216, 12, 45, 45},  {2003, 267, 12, 45, 45},  {2004, 488, 12, 45, 45},  {2005, 539, 12, 45, 45},
    {2006, 590, 12, 45, 45},  {2007, 641, 12, 45, 45},  {2008, 12, 84, 45, 45},   {2009, 12, 135, 45, 45},
    {2010, 12, 186, 45, 45},  {2011, 12, 237, 45, 45},  {2012, 12, 288, 45, 45},  {2013, 12, 339, 45, 45},
    {2014, 12, 390, 45, 45},  {2015, 12, 441, 45, 45},  {2016, 12, 492, 45, 45},  {2017, 12, 543, 45, 45},
    {2018, 62, 543, 45, 45},  {2019, 114, 543, 45, 45}, {2020, 165, 543, 45, 45}, {2021, 216, 543, 45, 45},
    {2022, 539, 543, 45, 45}, {2023, 590, 543, 45, 45}, {2024, 641, 543, 45, 45}, {2025, 692, 543, 45, 45},
    {2026, 743, 543, 45, 45}, {2027, 743, 492, 45, 45}, {2028, 743, 441, 45, 45}, {2029, 743, 390, 45, 45},
    {2030, 743, 339, 45, 45}, {2031, 743, 288, 45, 45}, {2032, 743, 237, 45, 45}, {2033, 743, 186, 45, 45},
    {2034, 743, 135, 45, 45}, {2035, 743, 84, 45, 45},
};

TEST(ControlPanelTest, EveryButtonIsDrawnAndHitWhereTheLayoutPutsIt) {
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
    for (const Placed& b : kPanelLayout) {
      SCOPED_TRACE("button " + std::to_string(b.nId));
      HWND hwnd = GetDlgItem(hWndMain, b.nId);
      // A missing button ends this whole step, so the buttons after it in the table are not looked
      // at.
      ASSERT_NE(hwnd, (HWND)NULL);
      RECT r;
      // GetWindowRect gives screen coordinates, so comparing them with the table also requires the
      // main window's client area to start at the screen's origin.
      GetWindowRect(hwnd, &r);
      EXPECT_EQ(r.left, b.x);
      EXPECT_EQ(r.top, b.y);
      EXPECT_EQ(r.right - r.left, b.nWidth);
      EXPECT_EQ(r.bottom - r.top, b.nHeight);
      // Built from the table's numbers, so that a wrong position in the program's own records
      // can't confirm itself.
      const ButtonRecord placed = {hwnd, b.nId, b.x, b.y, b.nWidth, b.nHeight};
      // Colour buttons depend on the page in use: with PaletteInUse 28, button 2020 must show
      // hbmColor[12 + 28], which is colour 41.
      HBITMAP hbm = b.nId < 2000   ? hbmToolUp[b.nId - 1001]
                    : b.nId < 2008 ? hbmPalette[b.nId - 2000]
                                   : hbmColor[b.nId - 2008 + PaletteInUse];
      int nRow = b.nId == PButton || b.nId == CButton ? 45 : 0;
      EXPECT_EQ(ButtonMismatches(placed, hbm, nRow), 0) << "not drawn at its place";
    }
  });
  for (const Placed& b : kPanelLayout) {
    if (b.nId < 2000) continue;  // the tools' commands are tested on their own
    // Both points lie one pixel in from the edge: for button 2000 at (114, 12) they are (115, 13)
    // and (157, 55), its last pixel being (158, 56).
    for (POINT at : {POINT{b.x + 1, b.y + 1}, POINT{b.x + b.nWidth - 2, b.y + b.nHeight - 2}}) {
      // These loops only add steps, which run later in app.Run(). The lambdas therefore capture by
      // copy; a reference to the loop's point would be dangling by then.
      app.Then([=] { null_click(at.x, at.y); })
          .WaitUntil([=] { return (b.nId < 2008 ? PButton : CButton) == b.nId; }, 200)
          .Then([=] {
            EXPECT_EQ(b.nId < 2008 ? PButton : CButton, b.nId) << "a click at " << at.x << "," << at.y;
            // away again, to another button of the row, so that the next click is seen
            POINT away = b.nId < 2008 ? (b.nId == 2001 ? POINT{216, 12} : POINT{165, 12})
                                      : (b.nId == 2008 ? POINT{12, 135} : POINT{12, 84});
            null_click(away.x + 22, away.y + 22);
          });
    }
  }
  app.Run();
}

}  // namespace
