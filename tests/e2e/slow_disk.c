/* A slow disk for the e2e tests, loaded with LD_PRELOAD: every fsync, fdatasync and rename takes
   SLOW_DISK_MS milliseconds longer (a slow USB stick, a network home folder). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void slow_down(void) {
  const char* ms = getenv("SLOW_DISK_MS");
  long delay = ms ? atol(ms) : 0;
  struct timespec wait = {delay / 1000, (delay % 1000) * 1000000L};
  while (delay > 0 && nanosleep(&wait, &wait) != 0) {
  }
}

#define SLOW(result, name, params, args)                        \
  result name params {                                          \
    static result(*real) params;                                \
    if (!real) real = (result(*) params)dlsym(RTLD_NEXT, #name); \
    slow_down();                                                \
    return real args;                                           \
  }

SLOW(int, fsync, (int fd), (fd))
SLOW(int, fdatasync, (int fd), (fd))
SLOW(int, rename, (const char* from, const char* to), (from, to))
SLOW(int, renameat, (int from_dir, const char* from, int to_dir, const char* to), (from_dir, from, to_dir, to))
SLOW(int, renameat2, (int from_dir, const char* from, int to_dir, const char* to, unsigned flags),
     (from_dir, from, to_dir, to, flags))
