// The dialog manager's template reader and its dialog-unit arithmetic.
#include "../../w32/user32/dialog_template.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <new>

#include "template_bytes.h"

// The largest single allocation while a test watches, through the replaceable operator new (the
// sanitizers bring their own, so there the fuzz target of the reader measures instead).
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TINTAMO_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TINTAMO_SANITIZED 1
#endif

namespace {
// Feeds hand-built bytes to the dialog template reader and compares the description it fills in,
// or expects a refusal where the bytes are cut short, misaligned or of a kind it does not take. A
// table of cases then checks how dialog units become pixels. One test also measures memory: while
// g_bWatching is set, the replaced operator new keeps the largest single request in g_cbLargest,
// so the test zeroes the size, raises the flag and lowers it right after the call.
bool g_bWatching = false;
size_t g_cbLargest = 0;
}  // namespace

#ifndef TINTAMO_SANITIZED
void* operator new(size_t cb) {
  if (g_bWatching && cb > g_cbLargest) g_cbLargest = cb;
  for (;;) {
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* p = malloc(cb ? cb : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    // A new-handler may release memory and return, so the loop tries malloc again; without a
    // handler the failure is thrown.
    handler();
  }
}
void operator delete(void* p) noexcept { free(p); }
// Both forms of delete are replaced because the blocks come from malloc and must go back through
// free.
void operator delete(void* p, size_t) noexcept { free(p); }
#endif

namespace {

TEST(DialogTemplateReader, ReadsHeaderAndDwordAlignedItems) {
  TemplateBytes t;
  t.Header(0x80000000, 3, 180, 180);
  t.Item(0x5000000B, 39, 124, 104, 23, 1, 0x0080, "&Done");
  t.Item(0x50000001, 0, 48, 180, 9, 2501, 0x0082, "Toys");
  // A named class, an ordinal title and creation data of 6 bytes (its size word counted in).
  t.ItemFields(0x50000003, 82, 22, 16, 16, 2500);
  t.Text("static");
  // The word 0xFFFF announces an ordinal in the next word instead of text.
  t.Word(0xFFFF); t.Word(7);
  t.Word(6); t.Word(0xAAAA); t.Word(0xBBBB);

  w32::DialogTemplateDesc desc;
  ASSERT_TRUE(w32::ReadDialogTemplate(t.Data(), t.Size(), &desc));
  EXPECT_EQ(desc.dwStyle, 0x80000000u);
  EXPECT_EQ(desc.cx, 180);
  EXPECT_EQ(desc.cy, 180);
  EXPECT_FALSE(desc.bHasFont);
  ASSERT_EQ(desc.items.size(), 3u);
  EXPECT_EQ(desc.items[0].szClass, "BUTTON");
  EXPECT_EQ(desc.items[0].title.text, "&Done");
  EXPECT_EQ(desc.items[0].wId, 1);
  EXPECT_EQ(desc.items[0].dwStyle, 0x5000000Bu);
  EXPECT_EQ(desc.items[0].y, 124);
  EXPECT_EQ(desc.items[1].szClass, "STATIC");
  EXPECT_EQ(desc.items[1].x, 0);
  EXPECT_EQ(desc.items[1].cx, 180);
  EXPECT_EQ(desc.items[1].wId, 2501);
  // A class given by name keeps its spelling, while the ordinals 0x0080 and 0x0082 come back as
  // upper-case names.
  EXPECT_EQ(desc.items[2].szClass, "static");
  EXPECT_TRUE(desc.items[2].title.bOrdinal);
  EXPECT_EQ(desc.items[2].title.wOrdinal, 7);
}

TEST(DialogTemplateReader, ReadsFontOnlyWithSetFontStyle) {
  TemplateBytes t;
  // The bit 0x40 in the style is DS_SETFONT; it is what makes the reader expect a point size and
  // face name after the title.
  t.Dword(0x80000040); t.Dword(0); t.Word(0); t.Word(0); t.Word(0); t.Word(100); t.Word(50);
  t.Word(0); t.Word(0); t.Text("Title");
  t.Word(10); t.Text("Arial");
  w32::DialogTemplateDesc desc;
  ASSERT_TRUE(w32::ReadDialogTemplate(t.Data(), t.Size(), &desc));
  EXPECT_TRUE(desc.bHasFont);
  EXPECT_EQ(desc.wPointSize, 10);
  EXPECT_EQ(desc.szFace, "Arial");
  EXPECT_EQ(desc.szTitle, "Title");
  EXPECT_TRUE(desc.items.empty());
}

TEST(DialogTemplateReader, EmptyControlListGivesNoItems) {
  TemplateBytes t;
  t.Header(0x80000000, 0, 400, 300);
  w32::DialogTemplateDesc desc;
  ASSERT_TRUE(w32::ReadDialogTemplate(t.Data(), t.Size(), &desc));
  EXPECT_TRUE(desc.items.empty());
  EXPECT_EQ(desc.cx, 400);
}

TEST(DialogTemplateReader, RefusesWhatItCannotRead) {
  struct Case {
    const char* what;
    size_t cut;      // bytes taken off the end
    size_t offset;   // bytes the start is moved off a DWORD boundary
    WORD classOrdinal;
    WORD count;
  };
  // Each row changes one thing from cut 0, offset 0, class 0x0080 and count 1, so the refusal can
  // be put down to that change.
  const Case cases[] = {
      {"last word missing", 2, 0, 0x0080, 1},
      {"item fields cut", 20, 0, 0x0080, 1},
      {"more items counted than present", 0, 0, 0x0080, 2},
      {"edit control ordinal", 0, 0, 0x0081, 1},
      {"unknown class ordinal", 0, 0, 0x0099, 1},
      {"start off a DWORD boundary", 0, 2, 0x0080, 1},
  };
  for (const Case& c : cases) {
    TemplateBytes t;
    t.Header(0x80000000, c.count, 180, 180);
    t.Item(0x5000000B, 64, 150, 48, 23, 1, c.classOrdinal, "&OK");
    w32::DialogTemplateDesc desc;
    EXPECT_FALSE(w32::ReadDialogTemplate(t.Data(c.offset), t.Size() - c.cut, &desc)) << c.what;
  }
}

TEST(DialogTemplateReader, ACountItsBytesCannotHoldIsRefusedBeforeAnythingIsAllocated) {
#ifdef TINTAMO_SANITIZED
  // Without the replaced operator new g_cbLargest would stay 0, and the size check would pass
  // without measuring anything.
  GTEST_SKIP() << "the sanitizers replace operator new";
#endif
  TemplateBytes t;
  // The header claims 65535 items but no bytes follow it. Reserving room by the count alone would
  // exceed the 1024-byte limit even at one byte per item.
  t.Header(0x80000000, 65535, 180, 180);
  ASSERT_EQ(t.Size(), 24u);
  w32::DialogTemplateDesc desc;
  g_cbLargest = 0;
  g_bWatching = true;
  BOOL bRead = w32::ReadDialogTemplate(t.Data(), t.Size(), &desc);
  // Lowered before the expectations, so that the test framework's own allocations are not counted.
  g_bWatching = false;
  EXPECT_FALSE(bRead);
  EXPECT_LT(g_cbLargest, 1024u);

  // Two of the smallest items (an ordinal class, no title) fill their bytes exactly.
  TemplateBytes fit;
  // Guards against a size check that is too strict. An item takes 18 + 4 + 2 + 2 = 26 bytes and
  // the second starts on a DWORD boundary, so the template ends at 24 + 28 + 26 = 78; demanding 28
  // bytes for each item would refuse it.
  fit.Header(0x80000000, 2, 180, 180);
  fit.Item(0x50000000, 0, 0, 10, 10, 1, 0x0082, "");
  fit.Item(0x50000000, 0, 0, 10, 10, 2, 0x0082, "");
  ASSERT_TRUE(w32::ReadDialogTemplate(fit.Data(), fit.Size(), &desc));
  EXPECT_EQ(desc.items.size(), 2u);
}

TEST(DialogTemplateReader, RefusesExtendedTemplateAndUnterminatedTitle) {
  TemplateBytes ex;
  // An extended template begins with the words 1 and 0xFFFF where a plain one has its style.
  ex.Word(1); ex.Word(0xFFFF); ex.Dword(0); ex.Dword(0); ex.Dword(0x80000000); ex.Word(0);
  ex.Word(0); ex.Word(0); ex.Word(10); ex.Word(10); ex.Word(0); ex.Word(0); ex.Word(0);
  w32::DialogTemplateDesc desc;
  EXPECT_FALSE(w32::ReadDialogTemplate(ex.Data(), ex.Size(), &desc));

  TemplateBytes open;
  open.Dword(0x80000000); open.Dword(0); open.Word(0); open.Word(0); open.Word(0); open.Word(10); open.Word(10);
  // The title has no closing 0 word, so the reader has to stop at the given size.
  open.Word(0); open.Word(0); open.Word('T'); open.Word('i');
  EXPECT_FALSE(w32::ReadDialogTemplate(open.Data(), open.Size(), &desc));
  EXPECT_FALSE(w32::ReadDialogTemplate(nullptr, 100, &desc));
}

TEST(DialogUnits, ConvertLikeMulDiv) {
  struct Case {
    short x, y, cx, cy;
    int baseX, baseY;
    RECT expected;
  };
  // Horizontal values are multiplied by baseX / 4 and vertical ones by baseY / 8, each rounded to
  // nearest; right and bottom are the rounded position plus the rounded size. In the fourth case x
  // is 1.75, up to 2, and the width 3.5, up to 4, so right is 6; converting the edge 1 + 2 in one
  // go would give 5.25 and so 5.
  const Case cases[] = {
      {39, 53, 105, 12, 8, 16, {78, 106, 288, 130}},    // common base units: twice the units
      {39, 53, 105, 12, 7, 16, {68, 106, 252, 130}},    // 68.25 and 183.75 rounded
      {13, 7, 3, 5, 7, 16, {23, 14, 28, 24}},           // 22.75 up, 5.25 down
      {1, 1, 2, 3, 7, 13, {2, 2, 6, 7}},                // position and size rounded apart
      {205, 0, 205, 180, 7, 16, {359, 0, 718, 360}},
  };
  for (const Case& c : cases) {
    RECT r = w32::DialogUnitsToPixels(c.x, c.y, c.cx, c.cy, c.baseX, c.baseY);
    EXPECT_EQ(r.left, c.expected.left) << c.x << "," << c.baseX;
    EXPECT_EQ(r.top, c.expected.top) << c.y << "," << c.baseY;
    EXPECT_EQ(r.right, c.expected.right) << c.cx << "," << c.baseX;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.cy << "," << c.baseY;
  }
}

}  // namespace
