// The text of a page's own title, as its title file holds it: one line of UTF-8, letters the
// program's fonts draw in its languages (U+0020..U+007E, U+00A0..U+00FF and the letters of the
// West and Central European Windows code pages beyond them: Polish, Czech, French oe), at most
// PAGE_TITLE_LENGTH of them.
#pragma once

#include <stddef.h>
#include <windows.h>

#define PAGE_TITLE_SUFFIX ".title"  // the title file of a page: its file name and this

const int PAGE_TITLE_WIDTH = 134;  // pixels of the strip a title may fill, in the plate's plain face
const int PAGE_TITLE_LENGTH = 24;                          // characters
const int PAGE_TITLE_FILE_BYTES = 2 * PAGE_TITLE_LENGTH + 5;  // the longest file: BOM, text, CR LF

// The title in bytes..bytes + size into lpszTitle (room for PAGE_TITLE_LENGTH + 1 characters),
// in UTF-16, spaces round it trimmed. 0 when it is none: empty, too long, a second line, a
// control character, a letter not drawn or no UTF-8.
int TitleFromText(const unsigned char* bytes, size_t size, WCHAR* lpszTitle);
