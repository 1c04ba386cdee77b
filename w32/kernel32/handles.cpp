/*
 * Keeps objects in a fixed array of slots and turns slot numbers into handle values and back.
 * Adding takes the lowest free slot, so the value of a closed handle can come back for a new
 * object. Lookups copy the object out and changes are written back whole, with one mutex held for
 * each table access.
 */
#include "kernel32/handles.h"

#include <unistd.h>

#include <mutex>

namespace {
const int kMaxObjects = 1024;
const uintptr_t kFirstHandle = 0x100;

std::mutex g_lock;
W32Object g_objects[kMaxObjects];
bool g_used[kMaxObjects];

// Handle 0x108 gives slot 2 and the last slot, 1023, is 0x10FC; 0x102 is off the step of 4 and
// 0x1100 is past the end, so both give -1.
int IndexOf(HANDLE handle) {
  uintptr_t value = (uintptr_t)handle;
  if (value < kFirstHandle || (value - kFirstHandle) % 4 != 0) return -1;
  uintptr_t index = (value - kFirstHandle) / 4;
  return index < (uintptr_t)kMaxObjects ? (int)index : -1;
}
}  // namespace

HANDLE w32_handle_add(const W32Object& object) {
  std::lock_guard<std::mutex> hold(g_lock);
  for (int i = 0; i < kMaxObjects; ++i) {
    if (!g_used[i]) {
      g_used[i] = true;
      g_objects[i] = object;
      return (HANDLE)(kFirstHandle + 4 * (uintptr_t)i);
    }
  }
  return NULL;
}

BOOL w32_handle_get(HANDLE handle, W32ObjectKind kind, W32Object* object) {
  std::lock_guard<std::mutex> hold(g_lock);
  int i = IndexOf(handle);
  if (i < 0 || !g_used[i] || g_objects[i].kind != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *object = g_objects[i];
  return TRUE;
}

void w32_handle_set(HANDLE handle, const W32Object& object) {
  std::lock_guard<std::mutex> hold(g_lock);
  int i = IndexOf(handle);
  if (i >= 0 && g_used[i]) g_objects[i] = object;
}

BOOL w32_handle_remove(HANDLE handle, W32Object* object) {
  std::lock_guard<std::mutex> hold(g_lock);
  int i = IndexOf(handle);
  if (i < 0 || !g_used[i]) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *object = g_objects[i];
  g_used[i] = false;
  return TRUE;
}

BOOL w32_handle_share_conflict(dev_t dev, ino_t ino, DWORD access, DWORD share) {
  std::lock_guard<std::mutex> hold(g_lock);
  for (int i = 0; i < kMaxObjects; ++i) {
    const W32Object& o = g_objects[i];
    // A removed slot keeps its old contents, so g_used must be tested too.
    if (!g_used[i] || o.kind != W32_OBJECT_FILE || o.dev != dev || o.ino != ino) continue;
    // Sharing must agree both ways: an earlier open granting only FILE_SHARE_READ refuses a new
    // GENERIC_WRITE, and an earlier writer refuses a newcomer that does not grant
    // FILE_SHARE_WRITE.
    if ((access & GENERIC_READ) && !(o.share & FILE_SHARE_READ)) return TRUE;
    if ((access & GENERIC_WRITE) && !(o.share & FILE_SHARE_WRITE)) return TRUE;
    if ((o.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return TRUE;
    if ((o.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return TRUE;
  }
  return FALSE;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  W32Object object;
  if (!w32_handle_remove(hObject, &object)) return FALSE;
  if (object.fd >= 0) close(object.fd);
  if (object.folder >= 0) close(object.folder);
  return TRUE;
}
