// Resources compiled into the program, found by type and name.
#include "kernel32/resource.h"

#include "kernel32/locale.h"
#include "kernel32/module.h"
#include "codec/packed_data.h"
#include "kernel32/resource_file.h"
#include "kernel32/resource_table.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {
const uintptr_t kFirstResourceHandle = 0x30000;

// A resource of a file added at run time, packed alone against the table's resource it is
// another language of.
struct AddedResource {
  W32Resource entry;
  W32PackedRun run;
  std::vector<unsigned char> packed;
};
// Held for the life of the process, as the compiled table is: never destroyed, so that a resource
// unpacked or a string handed out stays valid to the end (and reachable at exit).
std::deque<AddedResource>& g_added = *new std::deque<AddedResource>;  // indices from w32_resource_count on
std::vector<W32String>& g_added_strings = *new std::vector<W32String>;  // their texts in g_added_texts
std::deque<std::string>& g_added_texts = *new std::deque<std::string>;

DWORD ResourceCount() { return w32_resource_count + (DWORD)g_added.size(); }

const W32Resource& ResourceAt(DWORD i) {
  return i < w32_resource_count ? w32_resources[i] : g_added[i - w32_resource_count].entry;
}

// An integer id, given as MAKEINTRESOURCE or as "#123"; -1 for a name.
long IdOf(LPCSTR key) {
  if (IS_INTRESOURCE(key)) return (long)(uintptr_t)key;
  if (key[0] == '#' && key[1]) {
    char* end;
    long id = strtol(key + 1, &end, 10);
    if (*end == 0 && id >= 0 && id <= 0xFFFF) return id;
  }
  return -1;
}

bool Matches(LPCSTR key, const char* name, WORD id) {
  long keyId = IdOf(key);
  if (keyId >= 0) return !name && id == keyId;
  return name && strcasecmp(key, name) == 0;
}

// The languages a resource is looked for in, best first, as the Windows loader goes: neutral,
// each of the user's interface languages (exactly, then any of its country variants), then
// English; a resource in none of them is taken in the first language it has.
std::vector<LANGID> LoaderOrder() {
  std::vector<LANGID> order = {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)};
  for (LANGID id : w32_ui_languages()) order.push_back(id);
  order.push_back(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  return order;
}

// The best of the candidates (indices, in table order) for the order of languages; exact
// matches of a language before its country variants.
template <typename LangOf>
long Choose(const std::vector<long>& candidates, const std::vector<LANGID>& order, LangOf langOf) {
  if (candidates.empty()) return -1;
  for (LANGID wanted : order) {
    for (long i : candidates)
      if (langOf(i) == wanted) return i;
    for (long i : candidates)
      if (PRIMARYLANGID(langOf(i)) == PRIMARYLANGID(wanted)) return i;
  }
  return candidates[0];
}

// The resources of that type and name, in every language; sets the error when there is none.
std::vector<long> Candidates(LPCSTR type, LPCSTR name) {
  bool typeSeen = false;
  std::vector<long> found;
  for (DWORD i = 0; i < ResourceCount(); ++i) {
    const W32Resource& r = ResourceAt(i);
    if (!Matches(type, r.type_name, r.type_id)) continue;
    typeSeen = true;
    if (Matches(name, r.name, r.id)) found.push_back((long)i);
  }
  if (found.empty()) SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return found;
}

long Find(LPCSTR type, LPCSTR name) {
  return Choose(Candidates(type, name), LoaderOrder(), [](long i) { return ResourceAt((DWORD)i).lang; });
}

std::mutex g_unpacking;  // guards the runs' unpacked bytes

const unsigned char* DataHeld(const W32Resource& r);

// Unpacks a run of resources stored packed, once; a damaged run, or one whose reference is,
// unpacks to NULLs.
void Unpack(W32PackedRun& run) {
  if (run.unpacked) return;
  std::vector<size_t> sizes;
  for (DWORD i = 0; i < run.count; ++i) sizes.push_back(ResourceAt(run.first + i).size);
  std::vector<uint8_t> reference;
  if (run.reference) {
    const unsigned char* bytes = DataHeld(*run.reference);
    if (bytes) reference.assign(bytes, bytes + run.reference->size);
  }
  std::vector<std::vector<uint8_t>> files;
  run.unpacked = new unsigned char*[run.count]();
  if ((run.reference && reference.empty()) || !unpack_files(run.data, run.size, sizes, &files, reference)) return;
  for (DWORD i = 0; i < run.count; ++i) {
    run.unpacked[i] = new unsigned char[files[i].size() + 1];
    memcpy(run.unpacked[i], files[i].data(), files[i].size());
  }
}

// The bytes of a resource, with g_unpacking held; NULL if its run is damaged.
const unsigned char* DataHeld(const W32Resource& r) {
  if (!r.packed) return r.data;
  Unpack(*r.packed);
  return r.packed->unpacked[&r - &ResourceAt(r.packed->first)];
}

const unsigned char* DataOf(const W32Resource& r) {
  if (!r.packed) return r.data;
  std::lock_guard<std::mutex> hold(g_unpacking);
  return DataHeld(r);
}

const W32Resource* FromHandle(const void* handle) {
  uintptr_t value = (uintptr_t)handle;
  if (value < kFirstResourceHandle || (value - kFirstResourceHandle) % 4) return nullptr;
  uintptr_t index = (value - kFirstResourceHandle) / 4;
  return index < ResourceCount() ? &ResourceAt((DWORD)index) : nullptr;
}

uint32_t WordAt(const std::vector<unsigned char>& bytes, size_t word) {
  const unsigned char* p = &bytes[4 * word];
  return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

// The file's resources and strings, each checked against the table; false when any is out of
// place.
bool ReadAdded(const std::vector<unsigned char>& bytes, std::deque<AddedResource>* added,
               std::vector<std::pair<W32String, std::string>>* strings) {
  const size_t header = W32_RESOURCE_FILE_HEADER_WORDS, entry = W32_RESOURCE_FILE_ENTRY_WORDS,
               stringEntry = W32_RESOURCE_FILE_STRING_WORDS;
  if (bytes.size() < 4 * header || WordAt(bytes, 0) != W32_RESOURCE_FILE_MAGIC ||
      WordAt(bytes, 1) != w32_resource_stamp)
    return false;
  size_t count = WordAt(bytes, 2), stringCount = WordAt(bytes, 3);
  size_t words = (bytes.size() - 4 * header) / 4;
  if (count > words / entry || stringCount > (words - entry * count) / stringEntry) return false;
  size_t at = 4 * (header + entry * count + stringEntry * stringCount);
  for (size_t n = 0; n < count; ++n) {
    size_t word = header + entry * n;
    uint32_t of = WordAt(bytes, word), lang = WordAt(bytes, word + 1), size = WordAt(bytes, word + 2),
             packed = WordAt(bytes, word + 3);
    if (of >= w32_resource_count || lang > 0xFFFF || packed > bytes.size() - at) return false;
    const W32Resource& original = w32_resources[of];
    added->push_back({original, {}, std::vector<unsigned char>(bytes.begin() + at, bytes.begin() + at + packed)});
    at += packed;
    AddedResource& r = added->back();
    r.entry.lang = (LANGID)lang;
    r.entry.data = nullptr;
    r.entry.size = size;
    r.run = {nullptr, packed, ResourceCount() + (DWORD)n, 1, nullptr, &original};  // data and entry.packed once kept
  }
  for (size_t n = 0; n < stringCount; ++n) {
    size_t word = header + entry * count + stringEntry * n;
    uint32_t id = WordAt(bytes, word), lang = WordAt(bytes, word + 1), length = WordAt(bytes, word + 2);
    if (id > 0xFFFF || lang > 0xFFFF || length > bytes.size() - at) return false;
    strings->push_back({{id, (LANGID)lang, nullptr, length}, std::string(bytes.begin() + at, bytes.begin() + at + length)});
    at += length;
  }
  return at == bytes.size();
}

// The strings of the table and of the files added, by index.
DWORD StringCount() { return w32_string_count + (DWORD)g_added_strings.size(); }

const W32String& StringAt(DWORD i) {
  return i < w32_string_count ? w32_strings[i] : g_added_strings[i - w32_string_count];
}
}  // namespace

bool w32_add_resources(const char* path) {
  FILE* file = fopen(path, "rb");
  if (!file) return false;
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  for (size_t got; (got = fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
  fclose(file);
  std::deque<AddedResource> added;
  std::vector<std::pair<W32String, std::string>> strings;
  if (!ReadAdded(bytes, &added, &strings)) return false;
  std::lock_guard<std::mutex> hold(g_unpacking);
  for (AddedResource& r : added) {
    g_added.push_back(std::move(r));
    AddedResource& kept = g_added.back();
    kept.entry.packed = &kept.run;
    kept.run.data = kept.packed.data();
  }
  for (auto& [string, text] : strings) {
    g_added_texts.push_back(std::move(text));
    string.text = g_added_texts.back().c_str();
    g_added_strings.push_back(string);
  }
  return true;
}

bool w32_unpack_next_resources() {
  static DWORD next = 0;  // resources before it are stored as is or unpacked
  std::lock_guard<std::mutex> hold(g_unpacking);
  for (; next < ResourceCount(); ++next) {
    W32PackedRun* run = ResourceAt(next).packed;
    if (run && !run->unpacked) {
      Unpack(*run);
      return true;
    }
  }
  return false;
}

bool w32_find_resource(LPCSTR type, LPCSTR name, const void** data, DWORD* size) {
  if (!type || !name) return false;
  long i = Find(type, name);
  if (i < 0) return false;
  *data = DataOf(ResourceAt((DWORD)i));
  *size = ResourceAt((DWORD)i).size;
  return *data != nullptr;
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (!w32_is_module(hModule) || !lpName || !lpType) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return NULL;
  }
  long i = Find(lpType, lpName);
  return i < 0 ? NULL : (HRSRC)(kFirstResourceHandle + 4 * (uintptr_t)i);
}

HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
  if (!w32_is_module(hModule) || !lpName || !lpType) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return NULL;
  }
  if (PRIMARYLANGID(wLanguage) == LANG_NEUTRAL) return FindResourceA(hModule, lpName, lpType);
  // A language of its own: that language, else its neutral form; no other.
  std::vector<long> candidates = Candidates(lpType, lpName);
  for (LANGID wanted : {(LANGID)wLanguage, MAKELANGID(PRIMARYLANGID(wLanguage), SUBLANG_NEUTRAL)})
    for (long i : candidates)
      if (ResourceAt((DWORD)i).lang == wanted) return (HRSRC)(kFirstResourceHandle + 4 * (uintptr_t)i);
  if (!candidates.empty()) SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
  return NULL;
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  // The loaded resource is named by the same number as the found one.
  return w32_is_module(hModule) && FromHandle(hResInfo) ? (HGLOBAL)hResInfo : NULL;
}

LPVOID WINAPI LockResource(HGLOBAL hResData) {
  const W32Resource* r = FromHandle(hResData);
  return r ? (LPVOID)DataOf(*r) : NULL;
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const W32Resource* r = w32_is_module(hModule) ? FromHandle(hResInfo) : nullptr;
  return r ? r->size : 0;
}

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  // No room even for the zero: -1, as Wine answers.
  if (!lpBuffer || cchBufferMax <= 0) return -1;
  lpBuffer[0] = 0;
  if (!w32_is_module(hInstance)) return 0;
  std::vector<long> candidates;
  for (DWORD i = 0; i < StringCount(); ++i)
    if (StringAt(i).id == (uID & 0xFFFF)) candidates.push_back((long)i);
  long best = Choose(candidates, LoaderOrder(), [](long i) { return StringAt((DWORD)i).lang; });
  if (best < 0) return 0;
  const W32String& chosen = StringAt((DWORD)best);
  int count = (int)chosen.length;
  if (count > cchBufferMax - 1) count = cchBufferMax - 1;
  memcpy(lpBuffer, chosen.text, (size_t)count);
  lpBuffer[count] = 0;
  return count;
}
