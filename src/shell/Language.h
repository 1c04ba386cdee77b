// The language of the program's words: the system's choice, unless tintamo.ini names one.
#pragma once

#include <windows.h>

// Makes the language named ("fr", "pl", "pt_BR"...) the thread's interface language, which the
// resource loader takes the strings and bitmaps in; an empty or unknown name leaves the
// system's choice.
void ChooseLanguage(LPCSTR lpszName);
