/* Records the file calls a program makes in one folder, for the power-cut replay
   (power_cut.py), loaded with LD_PRELOAD. FILE_CALLS_DIR is the folder (absolute), FILE_CALLS_LOG
   the record: one line a call, the bytes written in FILE_CALLS_LOG.data.

     open FD FLAGS PATH | write FD OFFSET LENGTH DATA_OFFSET | fsync FD | ftruncate FD LENGTH
     rename FROM TO | unlink PATH | close FD                                                     */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

/* Stands in front of the C library's file functions by defining the same names. Opening a path in
   the folder marks its descriptor in watched_fd, and the calls that take a descriptor look there,
   while rename and unlink compare paths. A watched call runs and is recorded under one lock, so
   the record keeps the order in which those calls took effect. Calls on other descriptors go
   straight through. */
#define MAX_FD 4096

/* Not recursive: code that holds it must use the real_ pointers, since calling open by name would
   lock it again and hang. */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char watched_dir[PATH_MAX];
static int log_fd = -1, data_fd = -1;
/* Where in the data file the next written bytes will land, which is the DATA_OFFSET of the next
   write line. */
static long data_at;
static char watched_fd[MAX_FD];

/* Looks up the next definition of name after this library, normally the C library's, and keeps it
   in a static pointer of the calling function. Calling plain name inside a wrapper would come back
   to the wrapper. */
#define REAL(result, name, params) \
  static result(*real_##name) params; \
  if (!real_##name) real_##name = (result(*) params)dlsym(RTLD_NEXT, #name)

/* Called with the lock held, from in_folder. Without both variables it returns 0, so no path
   counts as watched, no descriptor is marked and the program runs unrecorded. */
static int open_log(void) {
  if (log_fd >= 0) return 1;
  const char* dir = getenv("FILE_CALLS_DIR");
  const char* log = getenv("FILE_CALLS_LOG");
  if (!dir || !log) return 0;
  REAL(int, open, (const char*, int, ...));
  snprintf(watched_dir, sizeof watched_dir, "%s", dir);
  char data[PATH_MAX];
  snprintf(data, sizeof data, "%s.data", log);
  log_fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  data_fd = real_open(data, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  /* The files are appended to, so after a run that left 100 bytes of data the first write gets
     DATA_OFFSET 100. */
  data_at = lseek(data_fd, 0, SEEK_END);
  return log_fd >= 0 && data_fd >= 0;
}

static void record(const char* format, ...) {
  REAL(ssize_t, write, (int, const void*, size_t));
  /* Room for the longest line, a rename with two paths of under PATH_MAX each. */
  char line[3 * PATH_MAX];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  /* vsnprintf returns the length the whole line would have had, so a cut line is limited to what
     the buffer holds. */
  if (n > 0) real_write(log_fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
}

/* The absolute form of path (relative to the working folder), if it lies in the watched folder. */
static int in_folder(int dir_fd, const char* path, char* absolute) {
  if (!path || !open_log()) return 0;
  int length;
  if (path[0] == '/') {
    length = snprintf(absolute, PATH_MAX, "%s", path);
  } else {
    char cwd[PATH_MAX];
    /* A path relative to a directory descriptor is not resolved and counts as outside. */
    if (dir_fd != AT_FDCWD || !getcwd(cwd, sizeof cwd)) return 0;
    length = snprintf(absolute, PATH_MAX, "%s/%s", cwd, path);
  }
  if (length < 0 || length >= PATH_MAX) return 0;  /* too long to be told apart */
  size_t n = strlen(watched_dir);
  /* The character after the prefix must end the path or a name: with /tmp/a watched, /tmp/a/x
     matches and /tmp/ab does not. The comparison is of text alone, so FILE_CALLS_DIR must have no
     slash at its end, and links or ".." are not followed. */
  return strncmp(absolute, watched_dir, n) == 0 && (absolute[n] == 0 || absolute[n] == '/');
}

/* Descriptors from MAX_FD up are never marked, so their calls pass unrecorded. */
static int watched(int fd) { return fd >= 0 && fd < MAX_FD && watched_fd[fd]; }

static int after_open(int fd, int flags, const char* absolute) {
  if (fd >= 0 && fd < MAX_FD) {
    watched_fd[fd] = 1;
    record("open %d %d %s\n", fd, flags, absolute);
  }
  return fd;
}

static int open_at(int dir_fd, const char* path, int flags, mode_t mode) {
  REAL(int, openat, (int, const char*, int, ...));
  char absolute[PATH_MAX];
  pthread_mutex_lock(&lock);
  int fd = real_openat(dir_fd, path, flags, mode);
  if (in_folder(dir_fd, path, absolute)) after_open(fd, flags, absolute);
  pthread_mutex_unlock(&lock);
  return fd;
}

/* Callers pass a mode only with flags that can create a file; otherwise it stays 0. A macro,
   because va_start has to run in the variadic function itself. */
#define MODE_ARG(flags, mode)           \
  mode_t mode = 0;                      \
  if ((flags) & (O_CREAT | O_TMPFILE)) { \
    va_list args;                       \
    va_start(args, flags);              \
    mode = va_arg(args, mode_t);        \
    va_end(args);                       \
  }

int open(const char* path, int flags, ...) {
  MODE_ARG(flags, mode)
  return open_at(AT_FDCWD, path, flags, mode);
}
/* Programs built for large files call the 64 names, so these need wrappers of their own. */
int open64(const char* path, int flags, ...) {
  MODE_ARG(flags, mode)
  return open_at(AT_FDCWD, path, flags, mode);
}
int openat(int dir_fd, const char* path, int flags, ...) {
  MODE_ARG(flags, mode)
  return open_at(dir_fd, path, flags, mode);
}
int openat64(int dir_fd, const char* path, int flags, ...) {
  MODE_ARG(flags, mode)
  return open_at(dir_fd, path, flags, mode);
}
int creat(const char* path, mode_t mode) { return open_at(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

/* n is what the real call returned, so a short write is recorded at its true length and a failed
   one not at all. With data_at at 100, a write of 4096 that returns 1000 gives LENGTH 1000 and
   DATA_OFFSET 100, and data_at becomes 1100. */
static void record_write(int fd, off_t offset, const void* buffer, ssize_t n) {
  REAL(ssize_t, write, (int, const void*, size_t));
  if (n <= 0) return;
  record("write %d %lld %lld %ld\n", fd, (long long)offset, (long long)n, data_at);
  real_write(data_fd, buffer, (size_t)n);
  data_at += n;
}

ssize_t write(int fd, const void* buffer, size_t count) {
  REAL(ssize_t, write, (int, const void*, size_t));
  if (!watched(fd)) return real_write(fd, buffer, count);
  pthread_mutex_lock(&lock);
  /* Read before the write, which moves the position. */
  off_t offset = lseek(fd, 0, SEEK_CUR);
  ssize_t n = real_write(fd, buffer, count);
  record_write(fd, offset, buffer, n);
  pthread_mutex_unlock(&lock);
  return n;
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  REAL(ssize_t, pwrite, (int, const void*, size_t, off_t));
  if (!watched(fd)) return real_pwrite(fd, buffer, count, offset);
  pthread_mutex_lock(&lock);
  ssize_t n = real_pwrite(fd, buffer, count, offset);
  record_write(fd, offset, buffer, n);
  pthread_mutex_unlock(&lock);
  return n;
}
ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) { return pwrite(fd, buffer, count, offset); }

/* Only a successful call is recorded: a failed sync gives no promise that the data reached the
   disk. */
#define ON_FD(name, line)                                \
  int name(int fd) {                                     \
    REAL(int, name, (int));                              \
    if (!watched(fd)) return real_##name(fd);            \
    pthread_mutex_lock(&lock);                           \
    int result = real_##name(fd);                        \
    if (result == 0) record(line " %d\n", fd);           \
    pthread_mutex_unlock(&lock);                         \
    return result;                                       \
  }
/* Both syncs are recorded as fsync, so the replay sees no difference between them. */
ON_FD(fsync, "fsync")
ON_FD(fdatasync, "fsync")

int close(int fd) {
  REAL(int, close, (int));
  if (!watched(fd)) return real_close(fd);
  pthread_mutex_lock(&lock);
  /* Cleared before the real close: after it, another thread may get the same number from a call
     not wrapped here, such as socket, and its writes would be taken for this file's. */
  watched_fd[fd] = 0;
  record("close %d\n", fd);
  int result = real_close(fd);
  pthread_mutex_unlock(&lock);
  return result;
}

int ftruncate(int fd, off_t length) {
  REAL(int, ftruncate, (int, off_t));
  if (!watched(fd)) return real_ftruncate(fd, length);
  pthread_mutex_lock(&lock);
  int result = real_ftruncate(fd, length);
  if (result == 0) record("ftruncate %d %lld\n", fd, (long long)length);
  pthread_mutex_unlock(&lock);
  return result;
}

static int rename_at(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  REAL(int, renameat2, (int, const char*, int, const char*, unsigned));
  char a[PATH_MAX], b[PATH_MAX];
  pthread_mutex_lock(&lock);
  int result = real_renameat2(from_dir, from, to_dir, to, flags);
  /* A rename with only one end in the folder counts too. The | makes both in_folder calls run; ||
     would skip the second after a match and leave b unfilled. */
  if (result == 0 && (in_folder(from_dir, from, a) | in_folder(to_dir, to, b))) record("rename %s %s\n", a, b);
  pthread_mutex_unlock(&lock);
  return result;
}
int rename(const char* from, const char* to) { return rename_at(AT_FDCWD, from, AT_FDCWD, to, 0); }
int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  return rename_at(from_dir, from, to_dir, to, 0);
}
int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  return rename_at(from_dir, from, to_dir, to, flags);
}

static int unlink_at(int dir_fd, const char* path, int flags) {
  REAL(int, unlinkat, (int, const char*, int));
  char absolute[PATH_MAX];
  pthread_mutex_lock(&lock);
  int result = real_unlinkat(dir_fd, path, flags);
  /* The path can be checked after the file is gone, because in_folder looks only at its text. */
  if (result == 0 && in_folder(dir_fd, path, absolute)) record("unlink %s\n", absolute);
  pthread_mutex_unlock(&lock);
  return result;
}
int unlink(const char* path) { return unlink_at(AT_FDCWD, path, 0); }
int unlinkat(int dir_fd, const char* path, int flags) { return unlink_at(dir_fd, path, flags); }
