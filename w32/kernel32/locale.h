// The user's interface languages: chosen from the POSIX locale variables, as gettext reads them.
#pragma once

#include <windows.h>

#include <vector>

// The LANGID of a POSIX locale or language name ("fr_FR.UTF-8", "pt_BR", "de", "nl-BE");
// 0 for "C", "POSIX" and a language the layer does not know.
LANGID w32_langid_of_locale(const char* name);
// The ISO 639 code of a language the layer knows ("fr" for any French LANGID); NULL for another.
const char* w32_language_code(LANGID id);

// The languages the user asks for, most wanted first, from the variables as given (NULL or ""
// where unset): the locale of messages is LC_ALL, else LC_MESSAGES, else LANG; when that is set
// and not "C" or "POSIX", the colon-separated list LANGUAGE comes before it. Names that map to
// no LANGID are left out; English (0x0409) when none is left.
std::vector<LANGID> w32_ui_languages_of(const char* lc_all, const char* lc_messages, const char* lang,
                                        const char* language);

// The process's list: the thread's UI language if one was set, then the environment's.
const std::vector<LANGID>& w32_ui_languages();
// The ANSI code page of the first of them (kernel32/code_page.h).
UINT w32_ansi_code_page();
