// The languages the layer knows, by their ISO 639 codes and POSIX locale names.
#include "kernel32/locale.h"

#include <ctype.h>

#include <string>

namespace {
// Languages by their ISO 639 code, with the sublanguage of each territory; the first is the
// one a name without a territory gets (as Windows names "pt" Brazilian Portuguese).
struct Territory {
  const char* code;
  WORD sub;
};
struct KnownLanguage {
  const char* code;
  WORD primary;
  Territory territories[4];
};
const KnownLanguage Known[] = {
    {"en", LANG_ENGLISH, {{"US", 0x01}, {"GB", 0x02}, {"AU", 0x03}, {"CA", 0x04}}},
    {"fr", LANG_FRENCH, {{"FR", 0x01}, {"BE", 0x02}, {"CA", 0x03}, {"CH", 0x04}}},
    {"de", LANG_GERMAN, {{"DE", 0x01}, {"CH", 0x02}, {"AT", 0x03}, {"LU", 0x04}}},
    {"es", LANG_SPANISH, {{"ES", 0x03}, {"MX", 0x02}, {"AR", 0x0B}, {"CO", 0x09}}},
    {"it", LANG_ITALIAN, {{"IT", 0x01}, {"CH", 0x02}}},
    {"pt", LANG_PORTUGUESE, {{"BR", 0x01}, {"PT", 0x02}}},
    {"nl", LANG_DUTCH, {{"NL", 0x01}, {"BE", 0x02}}},
    {"pl", LANG_POLISH, {{"PL", 0x01}}},
};
}  // namespace

LANGID w32_langid_of_locale(const char* name) {
  if (!name || !*name) return 0;
  std::string s(name);
  s = s.substr(0, s.find_first_of(".@"));
  size_t split = s.find_first_of("_-");
  std::string language = s.substr(0, split), territory = split == std::string::npos ? "" : s.substr(split + 1);
  for (char& c : language) c = (char)tolower((unsigned char)c);
  for (char& c : territory) c = (char)toupper((unsigned char)c);
  for (const KnownLanguage& known : Known) {
    if (language != known.code) continue;
    WORD sub = known.territories[0].sub;
    for (const Territory& t : known.territories)
      if (t.code && territory == t.code) sub = t.sub;
    return MAKELANGID(known.primary, sub);
  }
  return 0;
}

const char* w32_language_code(LANGID id) {
  for (const KnownLanguage& known : Known)
    if (known.primary == PRIMARYLANGID(id)) return known.code;
  return nullptr;
}
