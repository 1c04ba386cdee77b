// The browser's resources in the language the program will speak, if not English: the page
// leaves their file here (site/host.js) before the program starts; without it each is English.
#include "kernel32/resource.h"

namespace {
const char LANGUAGE_RESOURCES[] = "/language.bin";
}  // namespace

void w32_add_language_resources() { w32_add_resources(LANGUAGE_RESOURCES); }
