#include "kernel32/shared_section.h"

#include "kernel32/runtime_dir.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

// The linker names the bounds of every section whose name is an identifier.
extern "C" char __start_w32shared[];
extern "C" char __stop_w32shared[];

namespace {
// Links after the shared variables and fills their last page, so that the section ends on a page
// boundary and no other data lies in a page that is mapped over.
W32_SHARED_SECTION char g_sectionTail[4096];

bool Fail(const char* what) {
  fprintf(stderr, "tintamo: the shared data section stays private: %s\n", what);
  return false;
}
}  // namespace

bool w32_map_shared_section() {
  uintptr_t start = (uintptr_t)__start_w32shared;
  uintptr_t stop = (uintptr_t)__stop_w32shared;
  long page = sysconf(_SC_PAGESIZE);
  if (start % page != 0 || stop % page != 0 || (uintptr_t)g_sectionTail + sizeof g_sectionTail != stop)
    return Fail("the section does not end with its own full page");
  size_t size = stop - start;
  std::string path = w32_runtime_path_for_executable("shared");
  W32LifetimeLock lock;
  if (path.empty() || !w32_lifetime_lock(path, &lock)) return Fail("no runtime folder");
  if (lock.first) {
    // No copy runs: the words start again from the executable's initial values.
    std::vector<char> initial(__start_w32shared, __stop_w32shared);
    if (ftruncate(lock.fd, 0) != 0 || ftruncate(lock.fd, (off_t)size) != 0 ||
        pwrite(lock.fd, initial.data(), size, 0) != (ssize_t)size) {
      close(lock.fd);
      w32_lifetime_lock_open_gate(&lock);
      return Fail("cannot write the section file");
    }
  } else if (ftruncate(lock.fd, (off_t)size) != 0) {
    close(lock.fd);
    w32_lifetime_lock_open_gate(&lock);
    return Fail("cannot size the section file");
  }
  void* mapped = mmap((void*)start, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, lock.fd, 0);
  w32_lifetime_lock_open_gate(&lock);
  if (mapped == MAP_FAILED) return Fail("cannot map the section file");
  // The descriptor stays open: its lock marks this copy as alive until the process ends.
  return true;
}
