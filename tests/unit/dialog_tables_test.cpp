// The system's five dialog templates, built in memory and read back with the dialog manager's
// own template reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../w32/user32/dialog_template.h"
#include "resources/credits.h"
#include "ui/DialogTemplates.h"

namespace {

struct Control {
  int x, y, cx, cy;  // in table units: with base units 8 x 16 the template holds them as they are
  WORD wId;
  DWORD dwStyle;  // as the template holds it, WS_CHILD included
  const char* szClass;
  std::string text;
};

const DWORD kBitmapButton = 0x5000000B;
const DWORD kRadio = 0x50000004;
const DWORD kIcon = 0x50000003;
const DWORD kCentred = 0x50000001;

struct Template {
  int cx, cy;
  size_t cbUsed;  // 0: not checked (the About texts decide it)
  std::vector<Control> controls;
};

const Control kOk = {64, 150, 48, 23, IDOK, kBitmapButton, "BUTTON", "&OK"};

std::vector<Template> Expected() {
  return {
      {180, 180, 66, {kOk}},
      {180, 180, 190,
       {{39, 124, 104, 23, IDOK, kBitmapButton, "BUTTON", "&Done"},
        {39, 35, 104, 23, 110, kBitmapButton, "BUTTON", "&About"},
        {39, 68, 104, 23, 111, kBitmapButton, "BUTTON", "&Printing Options"}}},
      {180, 180, 174,
       {{39, 53, 105, 12, 112, kRadio, "BUTTON", ""},
        {39, 70, 105, 12, 113, kRadio, "BUTTON", ""},
        {39, 87, 105, 12, 114, kRadio, "BUTTON", ""},
        kOk}},
      {180, 180, 0,
       {{82, 22, 16, 16, 2500, kIcon, "STATIC", "TNTIcon"},
        {0, 48, 180, 9, 2501, kCentred, "STATIC", "Tintamo 7: Toys"},
        {0, 58, 180, 9, 2502, kCentred, "STATIC", "Version 4.1"},
        {0, 77, 180, 9, 2503, kCentred, "STATIC", CreditLines[0]},
        {0, 87, 180, 9, 2519, kCentred, "STATIC", CreditLines[1]},
        {0, 93, 180, 9, 2520, kCentred, "STATIC", CreditLines[2]},
        {0, 99, 180, 9, 2521, kCentred, "STATIC", CreditLines[3]},
        {0, 111, 180, 9, 2510, kCentred, "STATIC", CreditLines[4]},
        {0, 125, 180, 9, 2509, kCentred, "STATIC", CreditLines[5]},
        kOk}},
      {400, 300, 66, {{177, 272, 48, 23, IDOK, kBitmapButton, "BUTTON", "&OK"}}},
  };
}

// The template n built with base units bx x by, read back; the bytes it used in *cbUsed.
bool Build(int n, int bx, int by, w32::DialogTemplateDesc* desc, std::vector<BYTE>* block, SIZE_T* cbUsed) {
  HGLOBAL h = BuildDialogTemplateWithUnits(DialogHeaders[n], DialogItemTables[n], bx, by, cbUsed);
  if (!h) return false;
  const BYTE* p = (const BYTE*)GlobalLock(h);
  block->assign(p, p + GlobalSize(h));
  bool bRead = w32::ReadDialogTemplate(p, GlobalSize(h), desc);
  GlobalUnlock(h);
  GlobalFree(h);
  return bRead;
}

DWORD DwordAt(const std::vector<BYTE>& block, size_t offset) {
  return block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16 | (DWORD)block[offset + 3] << 24;
}

TEST(DialogTables, EveryTemplateReadsBackAsItsTable) {
  InitDialogTables();
  const std::vector<Template> expected = Expected();
  for (int n = 0; n < DIALOG_TEMPLATE_COUNT; n++) {
    SCOPED_TRACE("template " + std::to_string(n));
    const Template& t = expected[n];
    w32::DialogTemplateDesc desc;
    std::vector<BYTE> block;
    SIZE_T cbUsed = 0;
    ASSERT_TRUE(Build(n, 8, 16, &desc, &block, &cbUsed));
    EXPECT_EQ(block.size(), DIALOG_BLOCK_SIZE);
    EXPECT_EQ(desc.dwStyle, (DWORD)WS_POPUP);
    EXPECT_EQ(desc.dwExStyle, 0u);
    EXPECT_FALSE(desc.bHasFont);
    EXPECT_EQ(desc.szTitle, "");
    EXPECT_EQ(desc.menu.text, "");
    EXPECT_EQ(desc.dialogClass.text, "");
    EXPECT_EQ(desc.cx, t.cx);
    EXPECT_EQ(desc.cy, t.cy);
    EXPECT_EQ(block[8] | block[9] << 8, (int)t.controls.size()) << "control count";
    if (t.cbUsed) { EXPECT_EQ(cbUsed, t.cbUsed); }
    EXPECT_LT(cbUsed, 1024u);
    for (size_t i = cbUsed; i < block.size(); i++)
      if (block[i]) {
        ADD_FAILURE() << "byte " << i << " behind the template is " << (int)block[i];
        break;
      }
    ASSERT_EQ(desc.items.size(), t.controls.size());
    for (size_t i = 0; i < t.controls.size(); i++) {
      const Control& c = t.controls[i];
      const w32::TemplateItem& item = desc.items[i];
      SCOPED_TRACE("control " + std::to_string(c.wId));
      EXPECT_EQ(item.x, c.x);
      EXPECT_EQ(item.y, c.y);
      EXPECT_EQ(item.cx, c.cx);
      EXPECT_EQ(item.cy, c.cy);
      EXPECT_EQ(item.wId, c.wId);
      EXPECT_EQ(item.dwStyle, c.dwStyle);
      EXPECT_EQ(item.dwExStyle, 0u);
      EXPECT_EQ(item.szClass, c.szClass);
      EXPECT_FALSE(item.title.bOrdinal);
      EXPECT_EQ(item.title.text, c.text);
    }
  }
}

// The Info template word by word: each control entry starts on a DWORD boundary, and the empty
// menu, class and title are one 0 word each.
TEST(DialogTables, InfoEntriesStartOnDwordBoundaries) {
  InitDialogTables();
  w32::DialogTemplateDesc desc;
  std::vector<BYTE> block;
  SIZE_T cbUsed = 0;
  ASSERT_TRUE(Build(DIALOG_INFO, 8, 16, &desc, &block, &cbUsed));
  EXPECT_EQ(DwordAt(block, 0), (DWORD)WS_POPUP);
  for (size_t offset : {18, 20, 22}) EXPECT_EQ(block[offset] | block[offset + 1] << 8, 0) << offset;
  for (size_t offset : {24, 72, 120}) {
    EXPECT_EQ(DwordAt(block, offset), kBitmapButton) << "no control entry at " << offset;
    EXPECT_EQ(DwordAt(block, offset + 4), 0u) << "extended style at " << offset;
  }
  EXPECT_EQ(block[24 + 16] | block[24 + 17] << 8, IDOK);
  EXPECT_EQ(block[72 + 16] | block[72 + 17] << 8, 110);
  EXPECT_EQ(block[120 + 16] | block[120 + 17] << 8, 111);
}

// Other base units: sizes and positions are converted so that a table unit stays two pixels,
// truncating; the position of the box is not converted.
TEST(DialogTables, OtherBaseUnitsScaleSizesAndPositions) {
  InitDialogTables();
  struct Case {
    int n, bx, by;
    int cx, cy;
    int itemX, itemY, itemCx, itemCy;  // the first control
  } const kCases[] = {
      {DIALOG_INFO, 6, 13, 240, 221, 52, 152, 138, 28},
      {DIALOG_INFO, 7, 16, 205, 180, 44, 124, 118, 23},
      {DIALOG_ENDING, 7, 16, 457, 300, 202, 272, 54, 23},
      {0, 10, 20, 144, 144, 51, 120, 38, 18},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("template " + std::to_string(c.n) + " at " + std::to_string(c.bx) + "x" + std::to_string(c.by));
    w32::DialogTemplateDesc desc;
    std::vector<BYTE> block;
    SIZE_T cbUsed = 0;
    ASSERT_TRUE(Build(c.n, c.bx, c.by, &desc, &block, &cbUsed));
    EXPECT_EQ(desc.cx, c.cx);
    EXPECT_EQ(desc.cy, c.cy);
    EXPECT_EQ(desc.x, (short)DialogHeaders[c.n].x);
    EXPECT_EQ(desc.y, (short)DialogHeaders[c.n].y);
    ASSERT_FALSE(desc.items.empty());
    EXPECT_EQ(desc.items[0].x, c.itemX);
    EXPECT_EQ(desc.items[0].y, c.itemY);
    EXPECT_EQ(desc.items[0].cx, c.itemCx);
    EXPECT_EQ(desc.items[0].cy, c.itemCy);
  }
}

TEST(DialogTables, ListWithOnlyItsEndGivesNoControls) {
  const DialogItem kEnd[] = {{0, 0, 0, 0, 0, 0, nullptr, nullptr, 0, {0, 0, 0}}};
  HGLOBAL h = BuildDialogTemplateWithUnits(DialogHeaders[DIALOG_ENDING], kEnd, 8, 16, nullptr);
  ASSERT_TRUE(h);
  w32::DialogTemplateDesc desc;
  EXPECT_TRUE(w32::ReadDialogTemplate(GlobalLock(h), GlobalSize(h), &desc));
  EXPECT_TRUE(desc.items.empty());
  EXPECT_EQ(desc.cx, 400);
  GlobalUnlock(h);
  GlobalFree(h);
}

// The template the program builds with the layer's base units is one the dialog manager reads.
TEST(DialogTables, BuiltWithTheSystemBaseUnitsEveryTemplateIsReadable) {
  InitDialogTables();
  for (int n = 0; n < DIALOG_TEMPLATE_COUNT; n++) {
    HGLOBAL h = BuildDialogTemplate(n);
    ASSERT_TRUE(h) << n;
    w32::DialogTemplateDesc desc;
    EXPECT_TRUE(w32::ReadDialogTemplate(GlobalLock(h), GlobalSize(h), &desc)) << n;
    EXPECT_EQ(desc.items.size(), Expected()[n].controls.size()) << n;
    GlobalUnlock(h);
    GlobalFree(h);
  }
}

}  // namespace
