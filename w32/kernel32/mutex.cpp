// Mutexes. A named mutex is a lock file in the runtime folder, held by every process that has a
// handle open; it exists while any holder lives, so a crashed holder releases it by itself. It is
// held on the working folder too, so a process in the same folder finds it whatever its runtime
// folder. Ownership is counted per handle; waiting on a mutex is not provided.
#include "drv/drv.h"
#include "kernel32/handles.h"
#include "kernel32/lock_notice.h"
#include "kernel32/runtime_dir.h"

#include <string.h>
#include <unistd.h>

namespace {
W32LockHeldElsewhere g_held_elsewhere = nullptr;

// Another copy holds the driver's lock: this copy cannot raise it, so it says where it is.
bool HeldElsewhere(const DrvNamedLocks* locks, const char* name) {
  if (locks->hold(name)) return false;
  if (g_held_elsewhere && locks->held_elsewhere_text) g_held_elsewhere(locks->held_elsewhere_text, locks->held_elsewhere_caption);
  return true;
}
}  // namespace

void w32_on_lock_held_elsewhere(W32LockHeldElsewhere notice) { g_held_elsewhere = notice; }

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
  W32Object mutex = {W32_OBJECT_MUTEX, -1, 0, 0, 0, 0, bInitialOwner ? 1 : 0};
  bool existed = false;
  W32LifetimeLock lock;
  if (lpName) {
    if (strlen(lpName) >= MAX_PATH) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return NULL;
    }
    std::string dir = w32_runtime_dir();
    if (dir.empty() || !w32_lifetime_lock(dir + "/" + w32_mutex_lock_name(lpName), &lock)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return NULL;
    }
    W32LifetimeLock folder;
    bool folderHeld = w32_working_folder_lock(w32_mutex_lock_name(lpName), &folder);
    w32_lifetime_lock_open_gate(&lock);
    existed = !lock.first || (folderHeld && !folder.first);
    const DrvNamedLocks* locks = drv().locks;
    if (!existed && locks && HeldElsewhere(locks, lpName)) existed = true;
    mutex.fd = lock.fd;
    mutex.folder = folder.fd;
    if (existed) mutex.owned = 0;  // an existing mutex is not taken over
  }
  HANDLE handle = w32_handle_add(mutex);
  if (!handle) {
    if (mutex.fd >= 0) close(mutex.fd);
    if (mutex.folder >= 0) close(mutex.folder);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
  W32Object mutex;
  if (!w32_handle_get(hMutex, W32_OBJECT_MUTEX, &mutex)) return FALSE;
  if (mutex.owned == 0) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  --mutex.owned;
  w32_handle_set(hMutex, mutex);
  return TRUE;
}
