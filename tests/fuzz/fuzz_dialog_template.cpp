// Any bytes as an in-memory dialog template. A template the reader takes holds no more items than
// its bytes can; one it refuses leaves the description it was given as it was. While it reads,
// the memory it holds stays within a small multiple of the template's size.
#include <stdlib.h>
#include <string.h>

#include <sanitizer/allocator_interface.h>

#include <vector>

#include "user32/dialog_template.h"

static const size_t SMALLEST_ITEM = 24;  // header, ordinal class, empty title and extra size, aligned
static const size_t HELD_PER_BYTE = 16, HELD_AT_MOST = 4096;
static std::vector<DWORD> Aligned;
static bool Reading = false;
static long long Held = 0, MostHeld = 0;

static void Allocated(const volatile void*, size_t nSize) {
  if (!Reading) return;
  Held += (long long)nSize;
  if (Held > MostHeld) MostHeld = Held;
}

static void Freed(const volatile void* lp) {
  if (Reading && lp) Held -= (long long)__sanitizer_get_allocated_size((const void*)lp);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(Allocated, Freed);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize) {
  Aligned.assign(nSize / 4 + 1, 0);
  memcpy(Aligned.data(), lpData, nSize);

  w32::DialogTemplateDesc desc;
  desc.szTitle = "before";
  desc.items.resize(1);
  Held = MostHeld = 0;
  Reading = true;
  BOOL bRead = w32::ReadDialogTemplate(Aligned.data(), nSize, &desc);
  Reading = false;
  if (MostHeld > (long long)(HELD_PER_BYTE * nSize + HELD_AT_MOST)) abort();
  if (!bRead) {
    if (desc.szTitle != "before" || desc.items.size() != 1) abort();
    return 0;
  }
  if (desc.items.size() * SMALLEST_ITEM > nSize) abort();
  for (const w32::TemplateItem& item : desc.items)
    if (item.szClass.empty()) abort();
  return 0;
}
