// The text of a page's own title, as its title file holds it: one line of UTF-8, letters the
// program's fonts draw (U+0020..U+007E and U+00A0..U+00FF), at most PAGE_TITLE_LENGTH of them.
#pragma once

#include <stddef.h>

#define PAGE_TITLE_SUFFIX ".title"  // the title file of a page: its file name and this

const int PAGE_TITLE_WIDTH = 134;  // pixels of the strip a title may fill, in the plate's plain face
const int PAGE_TITLE_LENGTH = 24;                          // characters
const int PAGE_TITLE_FILE_BYTES = 2 * PAGE_TITLE_LENGTH + 5;  // the longest file: BOM, text, CR LF

// The title in bytes..bytes + size into lpszTitle (room for PAGE_TITLE_LENGTH + 1 characters),
// one byte a character (ISO 8859-1), spaces round it trimmed. 0 when it is none: empty, too long,
// a second line, a control character, a letter not drawn or no UTF-8.
int TitleFromText(const unsigned char* bytes, size_t size, char* lpszTitle);
