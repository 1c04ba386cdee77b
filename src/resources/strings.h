// Strings that gen_lang_rc writes from the tables in lang/, beside those of tintamo.rc.
#pragma once

const unsigned PAGE_TITLE_STRING = 2600;  // + band: the title of the strip's band (title.N)
