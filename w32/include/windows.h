// The Win32 subset's windows.h: exactly what the system's code uses, with documented values.
#pragma once

#include "w32/types.h"
#include "w32/kernel32.h"
#include "w32/gdi32.h"
#include "w32/user32.h"
