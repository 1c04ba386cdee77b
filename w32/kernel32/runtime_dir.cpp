#include "kernel32/runtime_dir.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string w32_mutex_lock_name(const char* name) {
  std::string escaped;
  for (const unsigned char* p = (const unsigned char*)name; *p; ++p) {
    if (isalnum(*p) || *p == '-' || *p == '_') {
      escaped += (char)*p;
    } else {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", *p);
      escaped += hex;
    }
  }
  return "mutex-" + escaped + ".lock";
}

namespace {
bool PrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 0077) == 0;
}
}  // namespace

std::string w32_runtime_dir() {
  const char* xdg = getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/') {
    std::string path = std::string(xdg) + "/tintamo";
    if (PrivateFolder(path)) return path;
  }
  std::string path = "/tmp/tintamo-" + std::to_string(getuid());
  return PrivateFolder(path) ? path : std::string();
}

std::string w32_runtime_path_for_executable(const char* kind) {
  std::string dir = w32_runtime_dir();
  struct stat st;
  if (dir.empty() || stat("/proc/self/exe", &st) != 0) return std::string();
  char name[96];
  snprintf(name, sizeof name, "/%s-%llx-%llx", kind, (unsigned long long)st.st_dev, (unsigned long long)st.st_ino);
  return dir + name;
}

bool w32_lifetime_lock(const std::string& path, W32LifetimeLock* lock) {
  int gate = open((path + ".gate").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (gate < 0) return false;
  while (flock(gate, LOCK_EX) != 0 && errno == EINTR) {
  }
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    close(gate);
    return false;
  }
  // Nobody else holds the file when an exclusive lock can be had; then it becomes shared, which
  // cannot race since every taker holds the gate.
  lock->first = flock(fd, LOCK_EX | LOCK_NB) == 0;
  while (flock(fd, LOCK_SH) != 0 && errno == EINTR) {
  }
  lock->fd = fd;
  lock->gate = gate;
  return true;
}

void w32_lifetime_lock_open_gate(W32LifetimeLock* lock) {
  if (lock->gate >= 0) close(lock->gate);
  lock->gate = -1;
}

namespace {
// FNV-1a: the same key gives the same byte in every build and every process.
off_t LockByte(const std::string& key) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  return (off_t)(hash >> 2);
}
}  // namespace

// A read lock on one byte of the folder marks a holder; a write lock that would conflict tells a
// newcomer there is one. The folder's flock is the gate that keeps the test and the take together.
bool w32_working_folder_lock(const std::string& key, W32LifetimeLock* lock) {
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct flock byte = {};
  byte.l_type = F_WRLCK;
  byte.l_whence = SEEK_SET;
  byte.l_start = LockByte(key);
  byte.l_len = 1;
  struct flock probe = byte;
  bool known = fcntl(fd, F_OFD_GETLK, &probe) == 0;
  byte.l_type = F_RDLCK;
  bool held = known && fcntl(fd, F_OFD_SETLK, &byte) == 0;
  flock(fd, LOCK_UN);
  if (!held) {
    close(fd);
    return false;
  }
  lock->fd = fd;
  lock->gate = -1;
  lock->first = probe.l_type == F_UNLCK;
  return true;
}

bool w32_working_folder_lock_held(const std::string& folder, const std::string& key) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe = {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = LockByte(key);
  probe.l_len = 1;
  bool held = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  close(fd);
  return held;
}
