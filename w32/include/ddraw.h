// DirectDraw: only what switches the display mode.
#pragma once

#include <windows.h>
