// Resources compiled into the program, found by type and name.
#include "kernel32/resource.h"

#include "kernel32/locale.h"
#include "kernel32/module.h"
#include "codec/packed_data.h"
#include "kernel32/resource_table.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <mutex>
#include <vector>

namespace {
const uintptr_t kFirstResourceHandle = 0x30000;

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
  for (DWORD i = 0; i < w32_resource_count; ++i) {
    const W32Resource& r = w32_resources[i];
    if (!Matches(type, r.type_name, r.type_id)) continue;
    typeSeen = true;
    if (Matches(name, r.name, r.id)) found.push_back((long)i);
  }
  if (found.empty()) SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return found;
}

long Find(LPCSTR type, LPCSTR name) {
  return Choose(Candidates(type, name), LoaderOrder(), [](long i) { return w32_resources[i].lang; });
}

std::mutex g_unpacking;  // guards the runs' unpacked bytes

// Unpacks a run of resources stored packed, once; a damaged run unpacks to NULLs.
void Unpack(W32PackedRun& run) {
  if (run.unpacked) return;
  std::vector<size_t> sizes;
  for (DWORD i = 0; i < run.count; ++i) sizes.push_back(w32_resources[run.first + i].size);
  std::vector<std::vector<uint8_t>> files;
  run.unpacked = new unsigned char*[run.count]();
  if (!unpack_files(run.data, run.size, sizes, &files)) return;
  for (DWORD i = 0; i < run.count; ++i) {
    run.unpacked[i] = new unsigned char[files[i].size() + 1];
    memcpy(run.unpacked[i], files[i].data(), files[i].size());
  }
}

// The bytes of a resource; NULL if its run is damaged.
const unsigned char* DataOf(const W32Resource& r) {
  if (!r.packed) return r.data;
  std::lock_guard<std::mutex> hold(g_unpacking);
  Unpack(*r.packed);
  return r.packed->unpacked[&r - &w32_resources[r.packed->first]];
}

const W32Resource* FromHandle(const void* handle) {
  uintptr_t value = (uintptr_t)handle;
  if (value < kFirstResourceHandle || (value - kFirstResourceHandle) % 4) return nullptr;
  uintptr_t index = (value - kFirstResourceHandle) / 4;
  return index < w32_resource_count ? &w32_resources[index] : nullptr;
}
}  // namespace

bool w32_unpack_next_resources() {
  static DWORD next = 0;  // resources before it are stored as is or unpacked
  std::lock_guard<std::mutex> hold(g_unpacking);
  for (; next < w32_resource_count; ++next) {
    W32PackedRun* run = w32_resources[next].packed;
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
  *data = DataOf(w32_resources[i]);
  *size = w32_resources[i].size;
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
      if (w32_resources[i].lang == wanted) return (HRSRC)(kFirstResourceHandle + 4 * (uintptr_t)i);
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
  for (DWORD i = 0; i < w32_string_count; ++i)
    if (w32_strings[i].id == (uID & 0xFFFF)) candidates.push_back((long)i);
  long best = Choose(candidates, LoaderOrder(), [](long i) { return w32_strings[i].lang; });
  if (best < 0) return 0;
  int count = (int)w32_strings[best].length;
  if (count > cchBufferMax - 1) count = cchBufferMax - 1;
  memcpy(lpBuffer, w32_strings[best].text, (size_t)count);
  lpBuffer[count] = 0;
  return count;
}
