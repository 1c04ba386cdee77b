// The table holds the resources of every language: none to add.
#include "kernel32/resource.h"

void w32_add_language_resources() {}
