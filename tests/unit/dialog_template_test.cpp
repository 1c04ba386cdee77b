// The in-memory dialog templates, byte for byte.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "ui/DialogTemplates.h"
#include "ui/Fonts.h"

namespace {

struct Built {
  std::vector<BYTE> bytes;  // the whole block
  SIZE_T cbUsed;
};

Built Build(int n, int bx, int by) {
  InitDialogTables();
  Built built;
  HGLOBAL hBlock = BuildDialogTemplateWithUnits(DialogHeaders[n], DialogItemTables[n], bx, by, &built.cbUsed);
  EXPECT_NE(hBlock, nullptr);
  const BYTE* p = (const BYTE*)GlobalLock(hBlock);
  built.bytes.assign(p, p + DIALOG_BLOCK_SIZE);
  GlobalUnlock(hBlock);
  GlobalFree(hBlock);
  return built;
}

WORD Word(const Built& b, size_t offset) { return (WORD)(b.bytes[offset] | b.bytes[offset + 1] << 8); }
DWORD Dword(const Built& b, size_t offset) { return Word(b, offset) | (DWORD)Word(b, offset + 2) << 16; }

TEST(DialogTemplate, InfoTemplateWithCommonBaseUnits) {
  Built b = Build(DIALOG_INFO, 8, 16);
  EXPECT_EQ(Dword(b, 0), 0x80000000u);  // WS_POPUP and nothing else
  EXPECT_EQ(Dword(b, 4), 0u);
  EXPECT_EQ(Word(b, 8), 3);             // control count
  EXPECT_EQ(Word(b, 10), 0);
  EXPECT_EQ(Word(b, 12), 0);
  EXPECT_EQ(Word(b, 14), 180);
  EXPECT_EQ(Word(b, 16), 180);
  EXPECT_EQ(Word(b, 18), 0);  // menu, class, title: one 0 word each
  EXPECT_EQ(Word(b, 20), 0);
  EXPECT_EQ(Word(b, 22), 0);

  const size_t entries[] = {24, 72, 120};
  const WORD ids[] = {1, 110, 111};
  const WORD ys[] = {124, 35, 68};
  for (int i = 0; i < 3; i++) {
    size_t e = entries[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(Dword(b, e), 0x5000000Bu);  // WS_CHILD | WS_VISIBLE | BS_OWNERDRAW
    EXPECT_EQ(Dword(b, e + 4), 0u);
    EXPECT_EQ(Word(b, e + 8), 39);
    EXPECT_EQ(Word(b, e + 10), ys[i]);
    EXPECT_EQ(Word(b, e + 12), 104);
    EXPECT_EQ(Word(b, e + 14), 23);
    EXPECT_EQ(Word(b, e + 16), ids[i]);
    const char16_t button[] = u"BUTTON";
    EXPECT_EQ(memcmp(&b.bytes[e + 18], button, sizeof button), 0);
  }
  const char16_t done[] = u"&Done";
  EXPECT_EQ(memcmp(&b.bytes[24 + 18 + 14], done, sizeof done), 0);
  EXPECT_EQ(b.cbUsed, 190u);
  for (size_t i = b.cbUsed; i < DIALOG_BLOCK_SIZE; i++) ASSERT_EQ(b.bytes[i], 0) << "at " << i;
}

TEST(DialogTemplate, SizesOfEveryTemplate) {
  struct Case {
    int n;
    SIZE_T cbUsed;
    WORD cdit;
  } cases[] = {{0, 66, 1}, {1, 190, 3}, {2, 174, 4}, {4, 66, 1}};
  for (const Case& c : cases) {
    Built b = Build(c.n, 8, 16);
    EXPECT_EQ(b.cbUsed, c.cbUsed) << "template " << c.n;
    EXPECT_EQ(Word(b, 8), c.cdit) << "template " << c.n;
  }
  Built about = Build(DIALOG_ABOUT, 8, 16);
  EXPECT_EQ(Word(about, 8), 10);
  EXPECT_LT(about.cbUsed, 1024u);
}

TEST(DialogTemplate, OtherBaseUnitsConvertSizesOnly) {
  Built b = Build(DIALOG_INFO, 6, 13);
  EXPECT_EQ(Word(b, 14), 240);  // 180 * 8 / 6
  EXPECT_EQ(Word(b, 16), 221);  // 180 * 16 / 13
  EXPECT_EQ(Word(b, 24 + 8), 39 * 8 / 6);
  EXPECT_EQ(Word(b, 24 + 10), 124 * 16 / 13);
  Built ending = Build(DIALOG_ENDING, 6, 13);
  EXPECT_EQ(Word(ending, 10), 0);  // x and y are copied as they stand
  EXPECT_EQ(Word(ending, 14), 400 * 8 / 6);
}

TEST(DialogTemplate, EmptyListAndEmptyText) {
  const DialogItem lpNone[] = {{0, 0, 0, 0, 0, 0, nullptr, nullptr, 0, {0, 0, 0}}};
  SIZE_T cbUsed = 0;
  HGLOBAL hBlock = BuildDialogTemplateWithUnits(DialogHeaders[0], lpNone, 8, 16, &cbUsed);
  const WORD* p = (const WORD*)GlobalLock(hBlock);
  EXPECT_EQ(p[4], 0);
  EXPECT_EQ(cbUsed, 24u);
  GlobalUnlock(hBlock);
  GlobalFree(hBlock);

  WORD block[32] = {};
  WORD* end = WriteDialogItem(block, 1, 2, 3, 4, 5, 0, u"STATIC", u"", 0, nullptr);
  EXPECT_EQ(end - block, 9 + 7 + 1 + 1);  // fixed part, class, one 0 word of text, creation data
  EXPECT_EQ(block[16], 0);
}

TEST(DialogTemplate, AlignToDword) {
  WORD block[8];
  EXPECT_EQ(AlignToDword(&block[0]), &block[0]);
  EXPECT_EQ(AlignToDword(&block[1]), &block[2]);
  EXPECT_EQ(AlignToDword(&block[2]), &block[2]);
}

TEST(FontHeights, CharacterHeightsAtNinetySixDpi) {
  const int expected[][2] = {{0, 0}, {1, -1}, {2, -3}, {3, -4}, {8, -11}, {10, -13}, {11, -15},
                             {12, -16}, {18, -24}, {24, -32}, {36, -48}, {72, -96}};
  for (const auto& e : expected) EXPECT_EQ(FontHeights[e[0]], e[1]) << "point size " << e[0];
  for (int i = 0; i < FONT_SIZES; i++) EXPECT_LT(FontHeights[PointSizes[i]], 0);
}

}  // namespace
