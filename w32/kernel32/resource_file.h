// The file of more resources that w32_add_resources reads (the browser build's other languages),
// written by the resource compiler. Little-endian 32-bit words: the magic, the stamp of the table
// it was made for (w32_resource_stamp), the count of resources and of strings; per resource the
// index in that table of the resource it is another language of, its LANGID, its size and its
// packed size; per string its id, its LANGID and its length; then the packed bytes of each
// resource in turn, predicted from that resource (pack_files' reference), then the strings' bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

const uint32_t W32_RESOURCE_FILE_MAGIC = 0x52323357;  // "W32R"
const size_t W32_RESOURCE_FILE_HEADER_WORDS = 4, W32_RESOURCE_FILE_ENTRY_WORDS = 4, W32_RESOURCE_FILE_STRING_WORDS = 3;
