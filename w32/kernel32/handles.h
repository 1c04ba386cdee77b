// The process's table of kernel objects (open files and mutexes) behind HANDLE values.
// Handle values are small multiples of 4, as Windows hands them out.
#pragma once

#include <windows.h>

#include <sys/types.h>

enum W32ObjectKind { W32_OBJECT_FILE = 1, W32_OBJECT_MUTEX = 2 };

struct W32Object {
  W32ObjectKind kind;
  int fd;             // the open file, or the mutex's lock file (-1 for an unnamed mutex)
  DWORD access;       // files: GENERIC_READ / GENERIC_WRITE
  DWORD share;        // files: FILE_SHARE_* granted to others
  dev_t dev;          // files: identity, for the share checks
  ino_t ino;
  int owned;          // mutexes: how often this handle's thread owns it
  int folder = -1;    // named mutexes: the working folder, open with the mutex's lock on it
};

// Adds an object; returns its handle, or NULL when the table is full.
HANDLE w32_handle_add(const W32Object& object);
// Copies the object of a handle of the given kind; FALSE (ERROR_INVALID_HANDLE) when there is none.
BOOL w32_handle_get(HANDLE handle, W32ObjectKind kind, W32Object* object);
// Replaces the object of a live handle.
void w32_handle_set(HANDLE handle, const W32Object& object);
// Takes the object out of the table; FALSE (ERROR_INVALID_HANDLE) when there is none.
BOOL w32_handle_remove(HANDLE handle, W32Object* object);
// TRUE when an open file on (dev, ino) conflicts with a new open wanting access and granting share.
BOOL w32_handle_share_conflict(dev_t dev, ino_t ino, DWORD access, DWORD share);
