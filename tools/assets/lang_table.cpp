/*
 * Reads one language's tab-separated table into entries and converts UTF-8 texts to code points or
 * code page bytes. ReadLangTable fills a LangTable row by row, using Find to reject repeated keys.
 * ToCodePage decodes through Utf8CodePoints before it maps a character.
 */
#include "lang_table.h"

#include "kernel32/code_page.h"

#include <fstream>
#include <sstream>

const Language Languages[8] = {
    {"en", 0x09, 0x01, 1252}, {"fr", 0x0C, 0x01, 1252}, {"de", 0x07, 0x01, 1252}, {"es", 0x0A, 0x03, 1252},
    {"it", 0x10, 0x01, 1252}, {"pt", 0x16, 0x02, 1252}, {"nl", 0x13, 0x01, 1252}, {"pl", 0x15, 0x01, 1250},
};

const LangEntry* LangTable::Find(const std::string& key) const {
  for (const LangEntry& e : entries)
    if (e.key == key) return &e;
  return nullptr;
}

std::string LangTable::Text(const std::string& key, const std::string& english) const {
  const LangEntry* e = Find(key);
  return e ? e->text : english;
}

bool ReadLangTable(const std::string& dir, const std::string& code, LangTable* table, std::string* error) {
  std::string path = dir + "/" + code + ".tsv";
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  // Cleared only once the file has opened; after a bad row the entries read before it stay.
  table->entries.clear();
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    // getline yields no field after a trailing tab, so a row with an empty text has four fields
    // and fails the count.
    if (fields.size() != 5 || fields[0].empty() || fields[4].empty()) {
      *error = path + ":" + std::to_string(n) + ": five fields expected: key, room, where, English, text";
      return false;
    }
    if (table->Find(fields[0])) {
      *error = path + ":" + std::to_string(n) + ": " + fields[0] + " appears twice";
      return false;
    }
    table->entries.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
  }
  return true;
}


bool Utf8CodePoints(const std::string& text, std::vector<unsigned>* codePoints) {
  codePoints->clear();
  for (size_t i = 0; i < text.size();) {
    unsigned char c = (unsigned char)text[i];
    // The lead byte sets the length: 0xC5 0x82 takes two bytes and gives 5 << 6 | 2 = U+0142. A
    // stray continuation byte or a four-byte lead gives 0 and fails.
    int length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 0;
    if (!length || i + length > text.size()) return false;
    unsigned u = length == 1 ? c : length == 2 ? c & 0x1F : c & 0x0F;
    for (int k = 1; k < length; ++k) u = (u << 6) | ((unsigned char)text[i + k] & 0x3F);
    codePoints->push_back(u);
    i += length;
  }
  return true;
}

bool ToCodePage(const std::string& text, unsigned codePage, std::string* bytes) {
  std::vector<unsigned> codePoints;
  if (!Utf8CodePoints(text, &codePoints)) return false;
  bytes->clear();
  for (unsigned u : codePoints) {
    int b = w32_code_page_byte(codePage, u);
    // On this failure bytes keeps the characters converted so far.
    if (b < 0) return false;
    bytes->push_back((char)b);
  }
  return true;
}
