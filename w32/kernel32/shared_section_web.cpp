// The shared data section in the browser: one copy runs at most (a lock per browser) and no file
// is mapped, so the section is the program's own.
#include "kernel32/shared_section.h"

bool w32_map_shared_section() { return true; }
