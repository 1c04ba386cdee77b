// The user's private runtime folder, and locks that live as long as the processes holding them.
#pragma once

#include <string>

// $XDG_RUNTIME_DIR/tintamo, else /tmp/tintamo-<uid>: created with mode 0700 and checked to be a
// folder of this user that nobody else can write. Empty when no such folder can be had.
std::string w32_runtime_dir();

// The file name of the lock of the named mutex name: letters, digits, '-' and '_' stand for
// themselves, every other byte as %XX, so that a name can never reach outside the folder.
std::string w32_mutex_lock_name(const char* name);

// "<runtime dir>/<kind>-<device>-<inode>" for the running executable; empty on failure.
std::string w32_runtime_path_for_executable(const char* kind);

// A shared lock on a file, held by every live process that took it. While the gate is held no
// other process takes or tests the lock, so `first` (no other holder) stays true until released.
struct W32LifetimeLock {
  int fd = -1;    // the locked file, open read-write; closing it (or exiting) drops the lock
  int gate = -1;
  bool first = false;
};

// Opens (creating, mode 0600) and locks path. FALSE when the file cannot be opened.
bool w32_lifetime_lock(const std::string& path, W32LifetimeLock* lock);
void w32_lifetime_lock_open_gate(W32LifetimeLock* lock);

// The same kind of lock, keyed by `key`, on the current working folder itself: every process in
// that folder sees it, whatever its runtime folder, session or user. No gate is left held. FALSE
// when the folder cannot be opened or locked.
bool w32_working_folder_lock(const std::string& key, W32LifetimeLock* lock);

// Whether a process holds the lock keyed by `key` on folder (as w32_working_folder_lock takes
// it there); only looks. FALSE also when the folder cannot be opened.
bool w32_working_folder_lock_held(const std::string& folder, const std::string& key);
