// The one module of the program: its instance handle, accepted by the resource functions.
#pragma once

#include <windows.h>

HINSTANCE w32_module_instance();
// TRUE for NULL and for the program's instance.
BOOL w32_is_module(HMODULE hModule);
