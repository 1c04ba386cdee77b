#include "user32/dialog_template.h"

#include <string.h>

#include "kernel32/code_page.h"
#include "kernel32/locale.h"

namespace w32 {

namespace {

const DWORD kSetFont = 0x40;  // DS_SETFONT
// The fewest bytes an item takes: its fixed fields, a class ordinal, an empty title and the size
// of its creation data.
const size_t kSmallestItem = 26;

// Little-endian reader over [begin, begin + limit) that fails once anything runs past the end.
class TemplateCursor {
 public:
  TemplateCursor(const BYTE* lpBegin, size_t cbLimit) : lpBegin_(lpBegin), cbLimit_(cbLimit) {}

  bool Word(WORD* lpw) {
    if (nPos_ + 2 > cbLimit_) return false;
    *lpw = (WORD)(lpBegin_[nPos_] | (lpBegin_[nPos_ + 1] << 8));
    nPos_ += 2;
    return true;
  }
  bool Dword(DWORD* lpdw) {
    WORD lo, hi;
    if (!Word(&lo) || !Word(&hi)) return false;
    *lpdw = lo | ((DWORD)hi << 16);
    return true;
  }
  bool Short(short* lps) {
    WORD w;
    if (!Word(&w)) return false;
    *lps = (short)w;
    return true;
  }
  // A text in the ANSI code page, '?' for a character it lacks (as Windows converts for an A window).
  bool String(std::string* lpText) {
    lpText->clear();
    unsigned code_page = w32_ansi_code_page();
    for (;;) {
      WORD w;
      if (!Word(&w)) return false;
      if (w == 0) return true;
      int b = w32_code_page_byte(code_page, w);
      lpText->push_back(b < 0 ? '?' : (char)b);
    }
  }
  // 0x0000 (none), 0xFFFF followed by an ordinal, or a string.
  bool Name(TemplateName* lpName) {
    WORD w;
    if (!Word(&w)) return false;
    lpName->bOrdinal = false;
    lpName->text.clear();
    if (w == 0) return true;
    if (w == 0xFFFF) {
      lpName->bOrdinal = true;
      return Word(&lpName->wOrdinal);
    }
    nPos_ -= 2;
    return String(&lpName->text);
  }
  bool Skip(size_t cb) {
    if (cb > cbLimit_ - nPos_) return false;
    nPos_ += cb;
    return true;
  }
  bool AlignToDword() { return Skip(((nPos_ + 3) & ~(size_t)3) - nPos_); }
  size_t Left() const { return cbLimit_ - nPos_; }

 private:
  const BYTE* lpBegin_;
  size_t cbLimit_;
  size_t nPos_ = 0;
};

bool ReadItem(TemplateCursor& cur, TemplateItem* lpItem) {
  if (!cur.AlignToDword()) return false;
  if (!cur.Dword(&lpItem->dwStyle) || !cur.Dword(&lpItem->dwExStyle)) return false;
  if (!cur.Short(&lpItem->x) || !cur.Short(&lpItem->y) || !cur.Short(&lpItem->cx) || !cur.Short(&lpItem->cy))
    return false;
  if (!cur.Word(&lpItem->wId)) return false;
  TemplateName cls;
  if (!cur.Name(&cls)) return false;
  if (cls.bOrdinal) {
    if (cls.wOrdinal == 0x0080) lpItem->szClass = "BUTTON";
    else if (cls.wOrdinal == 0x0082) lpItem->szClass = "STATIC";
    else return false;
  } else {
    if (cls.text.empty()) return false;
    lpItem->szClass = cls.text;
  }
  if (!cur.Name(&lpItem->title)) return false;
  // Creation data: a size word, then that many bytes (the size word counted in).
  WORD cbExtra;
  if (!cur.Word(&cbExtra)) return false;
  // Sizes 0 to 2 carry no data beyond the word itself; a size of 6 skips 4 bytes.
  return cbExtra <= 2 || cur.Skip(cbExtra - 2);
}

}  // namespace

BOOL ReadDialogTemplate(const void* lpTemplate, size_t cbLimit, DialogTemplateDesc* lpDesc) {
  if (!lpTemplate || ((uintptr_t)lpTemplate & 3) != 0) return FALSE;
  TemplateCursor cur((const BYTE*)lpTemplate, cbLimit);
  DialogTemplateDesc desc;
  WORD cdit;
  if (!cur.Dword(&desc.dwStyle) || !cur.Dword(&desc.dwExStyle)) return FALSE;
  // DLGTEMPLATEEX starts with the version 1 and the signature 0xFFFF.
  if (desc.dwStyle == 0xFFFF0001) return FALSE;
  if (!cur.Word(&cdit)) return FALSE;
  if (!cur.Short(&desc.x) || !cur.Short(&desc.y) || !cur.Short(&desc.cx) || !cur.Short(&desc.cy)) return FALSE;
  if (!cur.Name(&desc.menu) || !cur.Name(&desc.dialogClass) || !cur.String(&desc.szTitle)) return FALSE;
  if (desc.dwStyle & kSetFont) {
    desc.bHasFont = true;
    if (!cur.Word(&desc.wPointSize) || !cur.String(&desc.szFace)) return FALSE;
  }
  // Items are kept as they are read, so that a count the bytes cannot hold allocates nothing.
  if (cdit > cur.Left() / kSmallestItem) return FALSE;
  for (WORD i = 0; i < cdit; i++) {
    TemplateItem item;
    if (!ReadItem(cur, &item)) return FALSE;
    desc.items.push_back(std::move(item));
  }
  *lpDesc = std::move(desc);
  return TRUE;
}

namespace {
// MulDiv's rounding: the exact quotient rounded half away from zero.
int MulDivRound(int a, int b, int c) {
  long long p = (long long)a * b;
  // Half the divisor is added away from zero before the truncating division: 5 * 7 / 4 = 8.75
  // gives 37 / 4 = 9, and -5 gives -9.
  long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return (int)q;
}
}  // namespace

RECT DialogUnitsToPixels(short x, short y, short cx, short cy, int nBaseX, int nBaseY) {
  RECT r;
  r.left = MulDivRound(x, nBaseX, 4);
  r.top = MulDivRound(y, nBaseY, 8);
  // The width is converted by itself, so equal controls get equal widths wherever they stand. With
  // base 7, x = 3 and cx = 3 give 5 + 5 = 10, while converting the edge 6 directly would give 11.
  r.right = r.left + MulDivRound(cx, nBaseX, 4);
  r.bottom = r.top + MulDivRound(cy, nBaseY, 8);
  return r;
}

}  // namespace w32
