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

// Adds the resources of a file the resource compiler wrote for this table (kernel32/resource_file.h)
// to those found, before the program's threads start; false, adding none, when it cannot be read
// or was made for another table.
bool w32_add_resources(const char* path);
// Adds the program's resources in other languages where the build keeps them apart from the table
// (the browser's, kernel32/language_resources_web.cpp); where the table holds them, nothing.
void w32_add_language_resources();
