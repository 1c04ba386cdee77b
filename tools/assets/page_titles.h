// The titles on the strip of page titles, one band each; the program shows band TitleRow[page].
#pragma once

const int PAGE_TITLE_COUNT = 51;
extern const char* const PageTitles[PAGE_TITLE_COUNT];
