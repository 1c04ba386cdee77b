// kernel32 declarations of the subset.
#pragma once

#include "w32/types.h"
