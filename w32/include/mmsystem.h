// Windows multimedia: sounds, MIDI output and the multimedia timer.
#pragma once

#include <windows.h>
