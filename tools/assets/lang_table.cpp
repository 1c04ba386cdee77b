#include "lang_table.h"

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
  table->entries.clear();
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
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

namespace {
// The characters of 0x80..0xFF in each code page, as Unicode; 0 where the page has none.
const unsigned short CP1252_HIGH[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
const unsigned short CP1250_HIGH[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

int ByteOf(unsigned codePoint, unsigned codePage) {
  if (codePoint < 0x80) return (int)codePoint;
  for (int b = 0x80; b <= 0xFF; ++b) {
    unsigned u = codePage == 1250 ? CP1250_HIGH[b - 0x80] : b < 0xA0 ? CP1252_HIGH[b - 0x80] : (unsigned)b;
    if (u == codePoint) return b;
  }
  return -1;
}
}  // namespace

bool ToCodePage(const std::string& text, unsigned codePage, std::string* bytes) {
  bytes->clear();
  for (size_t i = 0; i < text.size();) {
    unsigned char c = (unsigned char)text[i];
    int length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 0;
    if (!length || i + length > text.size()) return false;
    unsigned u = length == 1 ? c : length == 2 ? c & 0x1F : c & 0x0F;
    for (int k = 1; k < length; ++k) u = (u << 6) | ((unsigned char)text[i + k] & 0x3F);
    int b = ByteOf(u, codePage);
    if (b < 0) return false;
    bytes->push_back((char)b);
    i += length;
  }
  return true;
}
