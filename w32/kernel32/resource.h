// Resource lookup for user32 (cursors, icons, bitmaps): the bytes of one resource of the program.
#pragma once

#include <windows.h>

// type and name are integer ids (MAKEINTRESOURCE, "#123") or names, matched without regard to
// case. CURSOR and ICON resources are whole .cur and .ico files, under RT_CURSOR and RT_ICON;
// a BITMAP is its .bmp file without the 14-byte file header.
bool w32_find_resource(LPCSTR type, LPCSTR name, const void** data, DWORD* size);

// Unpacks one run of resources stored packed (the browser build) that no one has asked for yet,
// so that idle time does the work a first use would wait for; false when none is left.
bool w32_unpack_next_resources();
