// The two ANSI code pages of the program's languages: Windows-1252 (West European) and
// Windows-1250 (Central European), as Windows defines them.
#include "kernel32/code_page.h"

// The characters of 0x80..0xFF in each code page, as Unicode; 0 where the page has none.
static const unsigned short CP1252_HIGH[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// Covers all of 0x80..0xFF, indexed by byte - 0x80, because this page also departs from Unicode
// above 0x9F: index 35 (byte 0xA3) holds 0x0141. The table for 1252 stops after 32 entries, since
// from 0xA0 on its bytes equal their Unicode values.
static const unsigned short CP1250_HIGH[128] = {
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


unsigned w32_code_page_char(unsigned code_page, unsigned char byte) {
  if (byte < 0x80) return byte;
  if (code_page == CP_CENTRAL_EUROPE) return CP1250_HIGH[byte - 0x80];
  // The bound at 0xA0 keeps the index inside the 32 entries; from there up the byte is its own
  // character.
  return byte < 0xA0 ? CP1252_HIGH[byte - 0x80] : byte;
}

// Searches the forward mapping, so the two directions cannot disagree: 0x20AC in 1252 is found at
// 0x80. Code points below 0x80 return before the loop, so the 0 that marks a gap in a table never
// matches.
int w32_code_page_byte(unsigned code_page, unsigned code_point) {
  if (code_point < 0x80) return (int)code_point;
  for (int b = 0x80; b <= 0xFF; ++b)
    if (w32_code_page_char(code_page, (unsigned char)b) == code_point) return b;
  return -1;
}

unsigned w32_code_page_of_language(unsigned langid) {
  static const unsigned CENTRAL_EUROPE[] = {0x15, 0x05, 0x1B, 0x0E, 0x24, 0x1A};
  // The low ten bits of a LANGID are the primary language; the sublanguage above them is ignored.
  // 0x0415 & 0x3FF is 0x15, which is in the list, while 0x0407 gives 0x07 and falls through to
  // 1252.
  for (unsigned primary : CENTRAL_EUROPE)
    if ((langid & 0x3FF) == primary) return CP_CENTRAL_EUROPE;
  return CP_WEST_EUROPE;
}

unsigned w32_ansi_char(unsigned code_page, unsigned char byte) {
  unsigned u = w32_code_page_char(code_page, byte);
  // A gap gives the byte's own value, so 0x81 in 1252 becomes U+0081. Byte 0 also arrives here as
  // 0 and stays 0.
  return u ? u : byte;
}

std::string w32_utf8_of_ansi(unsigned code_page, const std::string& ansi) {
  std::string utf8;
  for (unsigned char byte : ansi) {
    unsigned u = w32_ansi_char(code_page, byte);
    if (u < 0x80) {
      utf8 += (char)u;
    } else if (u < 0x800) {
      utf8 += (char)(0xC0 | u >> 6);
      utf8 += (char)(0x80 | (u & 0x3F));
    } else {
      // Three bytes are enough for everything the tables hold, as no entry reaches 0x10000. Byte
      // 0x80 in 1252 is 0x20AC and becomes E2 82 AC.
      utf8 += (char)(0xE0 | u >> 12);
      utf8 += (char)(0x80 | (u >> 6 & 0x3F));
      utf8 += (char)(0x80 | (u & 0x3F));
    }
  }
  return utf8;
}

// Decodes one sequence per round and looks its character up in the code page. The output is
// cleared first, so it must not be the same string as the input; after a false return it holds
// what was converted up to that point.
bool w32_ansi_of_utf8(unsigned code_page, const std::string& utf8, std::string* ansi) {
  ansi->clear();
  for (size_t i = 0; i < utf8.size();) {
    unsigned char lead = (unsigned char)utf8[i];
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (!length || i + length > utf8.size()) return false;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    unsigned u = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = (unsigned char)utf8[i + k];
      if ((next & 0xC0) != 0x80) return false;
      u = u << 6 | (next & 0x3F);
    }
    int byte = w32_code_page_byte(code_page, u);
    // Reverses the gap rule of w32_ansi_char, so that text from w32_utf8_of_ansi converts back:
    // U+0081 becomes byte 0x81 in 1252.
    if (byte < 0 && u >= 0x80 && u <= 0xFF && !w32_code_page_char(code_page, (unsigned char)u)) byte = (int)u;
    // ASCII must come as a single byte: C0 AF would decode to '/', and is refused.
    if (byte < 0 || (length > 1 && u < 0x80)) return false;
    *ansi += (char)byte;
    i += length;
  }
  return true;
}
