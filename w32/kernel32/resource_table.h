// The table of the program's resources, written by the resource compiler (generated/resources.cpp).
#pragma once

#include <windows.h>

struct W32Resource;

// Resources stored packed together (the browser build): unpacked all at once when one is first
// asked for, and kept.
struct W32PackedRun {
  const unsigned char* data;
  DWORD size;
  DWORD first, count;  // the resources it holds, by index in the table
  unsigned char** unpacked;  // NULL until then
  const W32Resource* reference;  // the resource the first is predicted from, or NULL
};

struct W32Resource {
  const char* type_name;  // a named type such as "WAVE", or NULL when type_id counts
  WORD type_id;           // RT_BITMAP, RT_CURSOR, RT_ICON, ...
  const char* name;       // a name such as "Titles", or NULL when id counts
  WORD id;
  LANGID lang;                // of the LANGUAGE statement it stands under
  const unsigned char* data;  // NULL when packed
  DWORD size;
  W32PackedRun* packed;       // NULL when stored as is
};

struct W32String {
  UINT id;
  LANGID lang;
  const char* text;  // in the ANSI code page of its language
  DWORD length;
};

extern const W32Resource w32_resources[];
extern const DWORD w32_resource_count;
extern const W32String w32_strings[];
extern const DWORD w32_string_count;
// A digest of the table's resources: a file of more resources (w32_add_resources) is made for one
// table and carries its stamp.
extern const DWORD w32_resource_stamp;
