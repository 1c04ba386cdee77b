// A page's own title, kept beside its page file in "<page file>.title" (see TitleText.h): the
// strip shows it in place of the page's title band.
#pragma once

#include <windows.h>

#include "pages/TitleText.h"

// The title of page nPage into lpszTitle (room for PAGE_TITLE_LENGTH + 1); FALSE when it has
// none (no such disk file, or not a title).
BOOL ReadPageTitle(int nPage, LPWSTR lpszTitle);
