// Global memory blocks. A block never moves, so GMEM_MOVEABLE and GMEM_FIXED differ only in the
// lock count; every handle is a small number of its own, found again from the block's address.
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <unordered_map>

namespace {
// size is the size asked for, so a zero-byte block reports 0 although one byte is allocated.
struct Block {
  void* memory;
  SIZE_T size;
  UINT flags;
  int locks;
};

// Guards both maps and the handle counter.
std::mutex g_lock;
std::unordered_map<uintptr_t, Block> g_blocks;
// The reverse of g_blocks. Both maps must gain and lose a block under the same lock.
std::unordered_map<const void*, uintptr_t> g_handleOf;
uintptr_t g_nextHandle = 0x1000000;

// The caller must hold g_lock, and may use the pointer only while it does, since GlobalFree erases
// the entry.
Block* Find(HGLOBAL hMem) {
  auto it = g_blocks.find((uintptr_t)hMem);
  return it == g_blocks.end() ? nullptr : &it->second;
}
}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  // A zero-byte block still gets an address of its own.
  void* memory = (uFlags & GMEM_ZEROINIT) ? calloc(1, dwBytes ? dwBytes : 1) : malloc(dwBytes ? dwBytes : 1);
  if (!memory) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  std::lock_guard<std::mutex> hold(g_lock);
  uintptr_t handle = g_nextHandle;
  g_nextHandle += 4;
  g_blocks[handle] = Block{memory, dwBytes, uFlags, 0};
  g_handleOf[memory] = handle;
  return (HGLOBAL)handle;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
  std::lock_guard<std::mutex> hold(g_lock);
  Block* block = Find(hMem);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  // Fixed blocks stay at a count of zero, so GlobalUnlock on them gives FALSE with
  // ERROR_NOT_LOCKED.
  if (block->flags & GMEM_MOVEABLE) ++block->locks;
  return block->memory;
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
  std::lock_guard<std::mutex> hold(g_lock);
  Block* block = Find(hMem);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  --block->locks;
  // FALSE is also the result when the last lock goes; NO_ERROR tells this from a failure. After
  // two locks, the first unlock returns TRUE and the second FALSE with NO_ERROR.
  if (block->locks == 0) SetLastError(NO_ERROR);
  return block->locks != 0;
}

// Frees whatever the lock count is. Success returns NULL; an unknown handle is returned as it
// came.
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
  void* memory;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    Block* block = Find(hMem);
    if (!block) {
      SetLastError(ERROR_INVALID_HANDLE);
      return hMem;
    }
    memory = block->memory;
    // Must happen before free: afterwards another thread's GlobalAlloc may get the same address,
    // and erasing then would remove its entry.
    g_handleOf.erase(memory);
    g_blocks.erase((uintptr_t)hMem);
  }
  free(memory);
  return NULL;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID pMem) {
  std::lock_guard<std::mutex> hold(g_lock);
  // Finds only the start address of a block, not a pointer into its middle.
  auto it = g_handleOf.find(pMem);
  if (it == g_handleOf.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  return (HGLOBAL)it->second;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
  std::lock_guard<std::mutex> hold(g_lock);
  Block* block = Find(hMem);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return block->size;
}
