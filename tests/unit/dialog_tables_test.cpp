// The system's five dialog templates, built in memory and read back with the dialog manager's
// own template reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../w32/user32/dialog_template.h"
#include "ui/DialogTemplates.h"

namespace {

// The table's own text as the dialog manager reads it back (the tables hold plain ASCII).
std::string Narrow(const char16_t* lpszText) {
  std::string text;
  for (const char16_t* p = lpszText; p && *p; p++) text += (char)*p;
  return text;
}

// The items of template n, up to the entry that ends the list.
std::vector<DialogItem> TableItems(int n) {
  std::vector<DialogItem> items;
  for (const DialogItem* p = DialogItemTables[n]; p && p->lpszClass; p++) items.push_back(*p);
  return items;
}

bool IsButton(const DialogItem& item) { return Narrow(item.lpszClass) == "BUTTON"; }

// The template n built with base units bx x by, read back; the bytes it used in *cbUsed.
bool Build(int n, int bx, int by, w32::DialogTemplateDesc* desc, std::vector<BYTE>* block, SIZE_T* cbUsed) {
  // The returned handle belongs to the caller, so both this helper and the tests that build
  // directly have to unlock and free it.
  HGLOBAL h = BuildDialogTemplateWithUnits(DialogHeaders[n], DialogItemTables[n], bx, by, cbUsed);
  if (!h) return false;
  const BYTE* p = (const BYTE*)GlobalLock(h);
  // The bytes are copied while the block is locked, so the caller can still inspect them after it
  // is freed. The copy spans the whole block, not just the used part.
  block->assign(p, p + GlobalSize(h));
  bool bRead = w32::ReadDialogTemplate(p, GlobalSize(h), desc);
  GlobalUnlock(h);
  GlobalFree(h);
  return bRead;
}

DWORD DwordAt(const std::vector<BYTE>& block, size_t offset) {
  // Assembles the bytes with the lowest first. The cast on the top byte keeps a value such as 0x80
  // from being shifted into the sign bit of an int.
  return block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16 | (DWORD)block[offset + 3] << 24;
}

// With base units 8 x 16 a table unit is a template unit: each template reads back as its table,
// and nothing is written behind it in the block.
TEST(DialogTables, EveryTemplateReadsBackAsItsTable) {
  InitDialogTables();
  for (int n = 0; n < DIALOG_TEMPLATE_COUNT; n++) {
    SCOPED_TRACE("template " + std::to_string(n));
    const DialogHeader& header = DialogHeaders[n];
    const std::vector<DialogItem> items = TableItems(n);
    w32::DialogTemplateDesc desc;
    std::vector<BYTE> block;
    SIZE_T cbUsed = 0;
    ASSERT_TRUE(Build(n, 8, 16, &desc, &block, &cbUsed));
    EXPECT_EQ(block.size(), DIALOG_BLOCK_SIZE);
    EXPECT_EQ(desc.dwStyle, header.dwStyle);
    EXPECT_EQ(desc.dwExStyle, 0u);
    EXPECT_FALSE(desc.bHasFont);
    EXPECT_EQ(desc.szTitle, Narrow(header.lpszCaption));
    EXPECT_EQ(desc.menu.text, Narrow(header.lpszMenu));
    EXPECT_EQ(desc.dialogClass.text, Narrow(header.lpszClass));
    EXPECT_EQ(desc.x, (short)header.x);
    EXPECT_EQ(desc.y, (short)header.y);
    EXPECT_EQ(desc.cx, header.wWidth);
    EXPECT_EQ(desc.cy, header.wHeight);
    EXPECT_EQ(block[8] | block[9] << 8, (int)items.size()) << "control count";
    EXPECT_LT(cbUsed, 1024u);
    for (size_t i = cbUsed; i < block.size(); i++)
      if (block[i]) {
        ADD_FAILURE() << "byte " << i << " behind the template is " << (int)block[i];
        break;
      }
    ASSERT_EQ(desc.items.size(), items.size());
    for (size_t i = 0; i < items.size(); i++) {
      const DialogItem& c = items[i];
      const w32::TemplateItem& item = desc.items[i];
      SCOPED_TRACE("control " + std::to_string(c.nId));
      EXPECT_EQ(item.x, c.x);
      EXPECT_EQ(item.y, c.y);
      EXPECT_EQ(item.cx, c.nWidth);
      EXPECT_EQ(item.cy, c.nHeight);
      EXPECT_EQ(item.wId, c.nId);
      EXPECT_EQ(item.dwStyle, c.dwStyle | WS_CHILD);
      EXPECT_EQ(item.dwExStyle, 0u);
      EXPECT_EQ(item.szClass, Narrow(c.lpszClass));
      EXPECT_FALSE(item.title.bOrdinal);
      EXPECT_EQ(item.title.text, Narrow(c.lpszText));
    }
  }
}

// The layout of every dialog: each control inside the box, no button over another control, and
// controls of one kind stacked in a column share its left edge and width.
TEST(DialogTables, EveryControlLiesInsideItsDialogAndButtonsDoNotOverlap) {
  InitDialogTables();
  for (int n = 0; n < DIALOG_TEMPLATE_COUNT; n++) {
    SCOPED_TRACE("template " + std::to_string(n));
    const std::vector<DialogItem> items = TableItems(n);
    ASSERT_FALSE(items.empty());
    for (const DialogItem& c : items) {
      EXPECT_GE(c.x, 0) << c.nId;
      EXPECT_GE(c.y, 0) << c.nId;
      EXPECT_GT(c.nWidth, 0) << c.nId;
      EXPECT_GT(c.nHeight, 0) << c.nId;
      EXPECT_LE(c.x + c.nWidth, DialogHeaders[n].wWidth) << c.nId;
      EXPECT_LE(c.y + c.nHeight, DialogHeaders[n].wHeight) << c.nId;
    }
    // Text lines may touch (their boxes are taller than their letters); a button takes clicks.
    for (size_t i = 0; i < items.size(); i++)
      for (size_t j = i + 1; j < items.size(); j++) {
        const DialogItem &a = items[i], &b = items[j];
        if (!IsButton(a) && !IsButton(b)) continue;
        bool bApart = a.x + a.nWidth <= b.x || b.x + b.nWidth <= a.x || a.y + a.nHeight <= b.y ||
                      b.y + b.nHeight <= a.y;
        EXPECT_TRUE(bApart) << a.nId << " overlaps " << b.nId;
      }
    for (size_t i = 0; i < items.size(); i++)
      for (size_t j = i + 1; j < items.size(); j++) {
        const DialogItem &a = items[i], &b = items[j];
        if (a.dwStyle != b.dwStyle || Narrow(a.lpszClass) != Narrow(b.lpszClass)) continue;
        EXPECT_EQ(a.x, b.x) << a.nId << " and " << b.nId << " are not in one column";
        EXPECT_EQ(a.nWidth, b.nWidth) << a.nId << " and " << b.nId;
      }
  }
}

// The printing options' three choices are evenly spaced, in the order of their ids.
TEST(DialogTables, PrintingOptionsAreEvenlySpacedInTheirOrder) {
  InitDialogTables();
  std::vector<DialogItem> radios;
  for (const DialogItem& c : TableItems(DIALOG_PRINT_OPTIONS))
    if (c.nId != IDOK) radios.push_back(c);
  ASSERT_EQ(radios.size(), 3u);
  for (int i = 0; i < 3; i++) EXPECT_EQ(radios[i].nId, IDC_OPTION_DEFAULT + i);
  EXPECT_GT(radios[1].y - radios[0].y, radios[0].nHeight) << "the choices touch";
  EXPECT_EQ(radios[1].y - radios[0].y, radios[2].y - radios[1].y);
}

// The Info template word by word: each control entry starts on a DWORD boundary, and the empty
// menu, class and title are one 0 word each.
TEST(DialogTables, InfoEntriesStartOnDwordBoundaries) {
  const DWORD kBitmapButton = 0x5000000B;  // WS_CHILD | WS_VISIBLE | BS_OWNERDRAW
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
  EXPECT_EQ(block[72 + 16] | block[72 + 17] << 8, IDC_ABOUT);
  EXPECT_EQ(block[120 + 16] | block[120 + 17] << 8, IDC_PRINT_OPTIONS);
}

// Other base units: sizes and positions are converted so that a table unit stays two pixels,
// truncating; the position of the box is not converted.
TEST(DialogTables, OtherBaseUnitsScaleSizesAndPositions) {
  InitDialogTables();
  struct Case {
    int n, bx, by;
    int cx, cy;
    // Horizontal values are scaled by 8 / bx and vertical ones by 16 / by. At 6 x 13 the Info
    // width is 180 * 8 / 6 = 240 and the height 180 * 16 / 13 = 221.5, cut to 221.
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
    // The position is compared with the header's own numbers even at these units, narrowed to the
    // 16 bits a template holds.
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
  // The list consists of its closing entry alone, so the builder must write a header with a
  // control count of 0.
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
    EXPECT_EQ(desc.items.size(), TableItems(n).size()) << n;
    GlobalUnlock(h);
    GlobalFree(h);
  }
}

}  // namespace
