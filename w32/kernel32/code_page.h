// Characters of the ANSI code pages the layer knows: 1252 and 1250.
#pragma once

#include <string>

const unsigned CP_WEST_EUROPE = 1252;
const unsigned CP_CENTRAL_EUROPE = 1250;

// The Unicode character of a byte (0 where the code page has none); any code page other than
// 1250 is taken as 1252.
unsigned w32_code_page_char(unsigned code_page, unsigned char byte);
// The byte of a Unicode character; -1 where the code page has none.
int w32_code_page_byte(unsigned code_page, unsigned code_point);
// The ANSI code page Windows gives a language (a LANGID): 1250 for the Central European ones
// (Polish, Czech, Slovak, Hungarian, Slovenian, Croatian), 1252 for every other.
unsigned w32_code_page_of_language(unsigned langid);

// The character of a byte as Windows converts it: a byte the code page lacks stands for the
// character of its own value.
unsigned w32_ansi_char(unsigned code_page, unsigned char byte);
// The UTF-8 of ANSI text, each byte by w32_ansi_char.
std::string w32_utf8_of_ansi(unsigned code_page, const std::string& ansi);
// The ANSI text of UTF-8; false when it is no UTF-8 or holds a character the code page lacks.
bool w32_ansi_of_utf8(unsigned code_page, const std::string& utf8, std::string* ansi);
