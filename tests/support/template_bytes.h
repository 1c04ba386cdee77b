// Dialog templates laid out word by word, as a program builds them in memory, for the tests of
// the dialog manager.
#pragma once

#include <windows.h>

#include <string.h>

#include <vector>

class TemplateBytes {
 public:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word((WORD)d);
    Word((WORD)(d >> 16));
  }
  void Text(const char* s) {
    while (*s) Word((BYTE)*s++);
    Word(0);
  }
  void Align() {
    while (words_.size() % 2) Word(0);
  }
  // Header without menu, class and title.
  void Header(DWORD style, WORD count, short cx, short cy) {
    Dword(style);
    Dword(0);
    Word(count);
    Word(0);
    Word(0);
    Word((WORD)cx);
    Word((WORD)cy);
    Word(0);
    Word(0);
    Word(0);
  }
  void ItemFields(DWORD style, short x, short y, short cx, short cy, WORD id) {
    Align();
    Dword(style);
    Dword(0);
    Word((WORD)x);
    Word((WORD)y);
    Word((WORD)cx);
    Word((WORD)cy);
    Word(id);
  }
  // An item with a class ordinal (0x0080 button, 0x0082 static), its text and no creation data.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classOrdinal, const char* text) {
    ItemFields(style, x, y, cx, cy, id);
    Word(0xFFFF);
    Word(classOrdinal);
    Text(text);
    Word(0);
  }
  size_t Size() const { return words_.size() * 2; }
  // A DWORD-aligned copy, its start moved by offset bytes.
  const void* Data(size_t offset = 0) {
    copy_.assign(words_.size() / 2 + 2, 0);
    memcpy((BYTE*)copy_.data() + offset, words_.data(), Size());
    return (BYTE*)copy_.data() + offset;
  }

 private:
  std::vector<WORD> words_;
  std::vector<DWORD> copy_;
};
