// The translation tables (src/resources/lang/<code>.tsv): every text of the program in each
// language, with where it appears and the room it has.
#pragma once
#include <string>
#include <vector>

struct Language {
  const char* code;   // the table's file name and the folder of its bitmaps
  unsigned primary;   // the LANGUAGE statement's primary and sublanguage
  unsigned sub;
  unsigned codePage;  // the ANSI code page its texts are stored in
};

// English first (the default and the fallback), then the translations.
extern const Language Languages[8];

struct LangEntry {
  std::string key;    // str.N (string table), btn.*, title.N, ...
  std::string room;   // "WxH" in pixels, a width alone, or "box" (a message box text)
  std::string where;
  std::string english;
  std::string text;   // UTF-8
};

struct LangTable {
  std::vector<LangEntry> entries;
  // The entry's text; the English text where the table has no such key.
  std::string Text(const std::string& key, const std::string& english) const;
  const LangEntry* Find(const std::string& key) const;
};

// Reads dir/<code>.tsv; false with a message naming the line on a row it cannot read.
bool ReadLangTable(const std::string& dir, const std::string& code, LangTable* table, std::string* error);

// The characters of UTF-8 text; false for bytes that are not UTF-8 of up to three bytes.
bool Utf8CodePoints(const std::string& text, std::vector<unsigned>* codePoints);
// text (UTF-8) in the code page (1252 or 1250); false when a character has no place in it.
bool ToCodePage(const std::string& text, unsigned codePage, std::string* bytes);
