// Files over POSIX descriptors. Share modes are checked among the handles of this process.
#include "kernel32/errors.h"
#include "kernel32/file_path.h"
#include "kernel32/handles.h"
#include "kernel32/progress.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {
// Gives the caller a copy of the table entry, whose fd is still the one the table owns, so callers
// must not close it. For a handle that is not an open file the last error is already set, and
// callers just return their failure value.
BOOL GetFile(HANDLE hFile, W32Object* file) { return w32_handle_get(hFile, W32_OBJECT_FILE, file); }

// Turns Windows access and disposition into open() flags. Access with neither read nor write still
// needs a descriptor and gets a read-only one; ReadFile refuses it all the same, because it checks
// the access stored with the handle.
int OpenFlags(DWORD access, DWORD disposition) {
  int flags = O_CLOEXEC;
  if ((access & GENERIC_READ) && (access & GENERIC_WRITE)) flags |= O_RDWR;
  else if (access & GENERIC_WRITE) flags |= O_WRONLY;
  else flags |= O_RDONLY;
  switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL | O_NOFOLLOW;  // never through a link
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS: return flags | O_CREAT;
    case TRUNCATE_EXISTING: return flags | O_TRUNC;
    // CreateFileA has checked the range, so only OPEN_EXISTING arrives here: no creation and no
    // truncation.
    default: return flags;
  }
}

// Syncs the folder that holds path, since a renamed entry is part of the folder's data and not of
// the file's. "a.txt" gives ".", "/a.txt" gives "/" and "/tmp/a.txt" gives "/tmp".
BOOL FsyncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FALSE;
  BOOL ok = fsync(fd) == 0;
  close(fd);
  return ok;
}
// Without replace, fails with EEXIST where to exists.
int RenameFile(const std::string& from, const std::string& to, bool replace) {
#ifdef RENAME_NOREPLACE
  // The kernel checks for the target and renames in one step, so no other process can create the
  // target in between.
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), replace ? 0 : RENAME_NOREPLACE);
#else
  // No such rename (the browser's file system), but no other process either: a look first is exact.
  if (!replace && access(to.c_str(), F_OK) == 0) {
    // The same errno as renameat2 gives, so MoveFileExA needs one test for both variants.
    errno = EEXIST;
    return -1;
  }
  return rename(from.c_str(), to.c_str());
#endif
}
}  // namespace

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE) {
  // The dispositions are consecutive values, so two comparisons reject anything unknown.
  // Truncating needs write access.
  if (!lpFileName || dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING ||
      (dwCreationDisposition == TRUNCATE_EXISTING && !(dwDesiredAccess & GENERIC_WRITE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = w32_native_path(lpFileName);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  struct stat before;
  // Follows links, so the checks below judge the file a link points to. The contents of before
  // count only when existed is true.
  bool existed = stat(path.c_str(), &before) == 0;
  if (existed && dwCreationDisposition == CREATE_NEW) {
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  // Only a regular file opens: a folder, a FIFO, a device or a socket is refused as Windows
  // refuses a folder, before anything could block on it.
  if (existed && !S_ISREG(before.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // A file already open in a way this open does not allow is refused before it is touched.
  if (existed && w32_handle_share_conflict(before.st_dev, before.st_ino, dwDesiredAccess, dwShareMode)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  int flags = OpenFlags(dwDesiredAccess, dwCreationDisposition);
  // With O_DSYNC each write returns only once its data has been handed to the disk.
  if (dwFlagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_DSYNC;
  // Without blocking, in case the path has become something other than a file since it was looked at.
  int fd = open(path.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) {
    // These come from opening something like a socket, or a FIFO without a reader, and get the
    // same error as the check for regular files above.
    if (errno == ENXIO || errno == ENODEV) SetLastError(ERROR_ACCESS_DENIED);
    else w32_set_path_error(path, errno);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // Repeats the file type check on the descriptor, which can no longer be exchanged as the path
  // could. O_NONBLOCK served only the open and is taken off again.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // The identity comes from fstat and not from the earlier stat, because a file created just now
  // had none. Later opens are checked against this access, share mode and identity.
  W32Object file = {W32_OBJECT_FILE, fd, dwDesiredAccess & (GENERIC_READ | GENERIC_WRITE), dwShareMode,
                    st.st_dev, st.st_ino, 0};
  HANDLE handle = w32_handle_add(file);
  // With no table entry nothing would ever close the descriptor, so it is closed here.
  if (!handle) {
    close(fd);
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  // The last error is set on success too: it is how a caller of CREATE_ALWAYS or OPEN_ALWAYS
  // learns whether the file was there before.
  bool reportsExisting = existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
  // Zeroed before any check, so a refused call never leaves an old count behind.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  W32Object file;
  if (!GetFile(hFile, &file)) return FALSE;
  if (lpOverlapped || !(file.access & GENERIC_READ)) {
    SetLastError(lpOverlapped ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  // read() may return less than asked, so it is repeated until the request is filled or the file
  // ends. With 10 bytes wanted and 6 left, the first read gives 6, the next gives 0, and the call
  // succeeds with a count of 6.
  while (done < nNumberOfBytesToRead) {
    ssize_t n = read(file.fd, (char*)lpBuffer + done, nNumberOfBytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      w32_set_error_from_errno(errno);
      // Bytes read before the error are still reported, as the file position has moved past them.
      if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
      return FALSE;
    }
    if (n == 0) break;  // end of file: success with fewer bytes
    done += (DWORD)n;
    w32_note_progress();
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  W32Object file;
  if (!GetFile(hFile, &file)) return FALSE;
  if (lpOverlapped || !(file.access & GENERIC_WRITE)) {
    SetLastError(lpOverlapped ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  while (done < nNumberOfBytesToWrite) {
    ssize_t n = write(file.fd, (const char*)lpBuffer + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes would repeat forever, so it counts as a failure. It leaves errno unset,
    // hence the explicit ENOSPC.
    if (n <= 0) {
      w32_set_error_from_errno(n < 0 ? errno : ENOSPC);
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
      return FALSE;
    }
    done += (DWORD)n;
    w32_note_progress();
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  W32Object file;
  if (!GetFile(hFile, &file)) return INVALID_SET_FILE_POINTER;
  // With a high word the two halves form one signed 64-bit distance. The low half goes in
  // unsigned, or its sign would overwrite the high half: high -1 and low -16 give -16, high 1 and
  // low 0 give 4294967296. Without a high word the low one is signed by itself.
  int64_t distance = lpDistanceToMoveHigh
                         ? (int64_t)(((uint64_t)(uint32_t)*lpDistanceToMoveHigh << 32) | (uint32_t)lDistanceToMove)
                         : (int64_t)lDistanceToMove;
  int whence = dwMoveMethod == FILE_BEGIN ? SEEK_SET : dwMoveMethod == FILE_CURRENT ? SEEK_CUR
             : dwMoveMethod == FILE_END   ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // The move is worked out as an absolute position, so that a target before the start gets its own
  // error: at position 100, a distance of -150 from FILE_CURRENT gives -50.
  off_t base = whence == SEEK_SET ? 0 : lseek(file.fd, 0, whence);
  if (base + distance < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  off_t at = lseek(file.fd, base + distance, SEEK_SET);
  if (at < 0) {
    w32_set_error_from_errno(errno);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high word the position must fit 32 bits, as Windows requires.
  if (!lpDistanceToMoveHigh && at > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = (LONG)((uint64_t)at >> 32);
  // The low word of a valid position can equal INVALID_SET_FILE_POINTER, so callers tell success
  // from failure by the last error, which has to be cleared.
  SetLastError(ERROR_SUCCESS);
  return (DWORD)at;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  W32Object file;
  if (!GetFile(hFile, &file)) return INVALID_FILE_SIZE;
  struct stat st;
  if (fstat(file.fd, &st) != 0) {
    w32_set_error_from_errno(errno);
    return INVALID_FILE_SIZE;
  }
  // A file of 5 GiB is 0x140000000 bytes: the high word is 1 and the returned low word 0x40000000.
  if (lpFileSizeHigh) *lpFileSizeHigh = (DWORD)((uint64_t)st.st_size >> 32);
  // Cleared because a valid low word can equal INVALID_FILE_SIZE.
  SetLastError(ERROR_SUCCESS);
  return (DWORD)st.st_size;
}

// Only regular files open here (CreateFileA refuses the rest), so every open file is a disk file.
DWORD WINAPI GetFileType(HANDLE hFile) {
  W32Object file;
  return GetFile(hFile, &file) ? FILE_TYPE_DISK : FILE_TYPE_UNKNOWN;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
  W32Object file;
  if (!GetFile(hFile, &file)) return FALSE;
  // Works on the file and not just the handle, so data written through other handles to it is
  // synced as well.
  int synced = fsync(file.fd);
  w32_note_progress();
  if (synced != 0) {
    w32_set_error_from_errno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
  std::string path = w32_native_path(lpFileName);
  struct stat st;
  // A path that cannot be looked up skips the checks and goes on to unlink, whose errno then gives
  // the error.
  if (stat(path.c_str(), &st) == 0) {
    // Asks as an opener that wants neither reading nor writing and grants only FILE_SHARE_DELETE.
    // Folders are refused here, before unlink could report them with an error of its own.
    if (S_ISDIR(st.st_mode) || w32_handle_share_conflict(st.st_dev, st.st_ino, 0, FILE_SHARE_DELETE)) {
      SetLastError(S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : ERROR_SHARING_VIOLATION);
      return FALSE;
    }
  }
  if (unlink(path.c_str()) != 0) {
    w32_set_path_error(path, errno);
    return FALSE;
  }
  return TRUE;
}

// Of the name itself: a symbolic link is a reparse point, as Windows shows one, whatever it points
// to; a FIFO, socket or device is a device.
DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  std::string path = w32_native_path(lpFileName);
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) != 0) {
    if (path.empty()) SetLastError(ERROR_PATH_NOT_FOUND);
    else w32_set_path_error(path, errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  // Returns before the read-only test below, as a link's own mode bits say nothing about its
  // target.
  if (S_ISLNK(st.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY
                     : S_ISREG(st.st_mode) ? FILE_ATTRIBUTE_ARCHIVE
                                           : FILE_ATTRIBUTE_DEVICE;
  // Looks at the owner's write bit alone, whoever runs the program: a regular file of mode 0444 is
  // archive and read-only.
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  std::string from = w32_native_path(lpExistingFileName);
  std::string to = w32_native_path(lpNewFileName);
  // A file open without FILE_SHARE_DELETE is not replaced, as on Windows.
  struct stat target;
  // Needed only when replacing; otherwise an existing target already makes RenameFile fail with
  // EEXIST. A missing target has no handles to conflict with.
  if ((dwFlags & MOVEFILE_REPLACE_EXISTING) && stat(to.c_str(), &target) == 0 &&
      w32_handle_share_conflict(target.st_dev, target.st_ino, 0, FILE_SHARE_DELETE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  int renamed = RenameFile(from, to, (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0);
  w32_note_progress();
  if (renamed != 0) {
    // Other errors may concern either path. If the source is still there, the destination is taken
    // as the cause, which lets w32_set_path_error check the right folder.
    if (errno == EEXIST) SetLastError(ERROR_ALREADY_EXISTS);
    else w32_set_path_error(access(from.c_str(), F_OK) == 0 ? to : from, errno);
    return FALSE;
  }
  // The rename itself is atomic; write-through also puts the new folder entry on disk.
  if ((dwFlags & MOVEFILE_WRITE_THROUGH) && !FsyncFolderOf(to)) {
    w32_set_error_from_errno(errno);
    return FALSE;
  }
  return TRUE;
}

// With a nonzero number it only builds the name; with 0 it looks for a free name and leaves an
// empty file there to reserve it. Folder "C:\T", prefix "print" and number 0x1A give
// "C:\T\pri1A.TMP" and return 26. The output buffer must hold MAX_PATH bytes.
UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
  std::string folder = lpPathName ? lpPathName : "";
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  std::string prefix = std::string(lpPrefixString ? lpPrefixString : "").substr(0, 3);
  // Only the low 16 bits count, so 0x10000 also asks for a search.
  UINT number = uUnique & 0xFFFF;
  bool create = number == 0;
  // Process id and clock together make copies running side by side likely to start at different
  // numbers.
  if (create) number = ((UINT)getpid() ^ (UINT)GetTickCount()) & 0xFFFF;
  for (int tries = 0; tries < 0x10000; ++tries) {
    // 0 is skipped because returning it would mean failure.
    if (number == 0) number = 1;
    char name[MAX_PATH + 16];
    snprintf(name, sizeof name, "%s%s%X.TMP", folder.c_str(), prefix.c_str(), number);
    // The buffer is larger than MAX_PATH, so a name cut short by snprintf is still too long here
    // and is refused.
    if (strlen(name) >= MAX_PATH) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return 0;
    }
    if (!create) {
      strcpy(lpTempFileName, name);
      return number;
    }
    // O_EXCL makes the test and the creation one step, so two processes cannot both get the same
    // name.
    int fd = open(w32_native_path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      strcpy(lpTempFileName, name);
      return number;
    }
    // Only a taken name is worth another try; a missing or unwritable folder would fail for every
    // number.
    if (errno != EEXIST) {
      w32_set_path_error(w32_native_path(name), errno);
      return 0;
    }
    // Wraps from 0xFFFF to 0, which the next round turns into 1, so the search goes through the
    // whole range.
    number = (number + 1) & 0xFFFF;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  char native[4096];
  if (!getcwd(native, sizeof native)) {
    w32_set_error_from_errno(errno);
    return 0;
  }
  std::string path = w32_ansi_path(native);
  if (path.empty()) {  // a name the code page cannot hold
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  DWORD length = (DWORD)path.size();
  // Too small a buffer returns the size needed with the terminator, and success the length without
  // it. For "/tmp" a buffer of 4 returns 5 and stays untouched, while one of 5 is filled and
  // returns 4.
  if (length + 1 > nBufferLength || !lpBuffer) return length + 1;
  memcpy(lpBuffer, path.c_str(), length + 1);
  return length;
}
