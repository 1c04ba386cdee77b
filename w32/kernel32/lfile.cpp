// The _lopen family: the 16-bit file calls over CreateFileA. An HFILE is the file's handle value.
#include "kernel32/errors.h"
#include "kernel32/handles.h"

#include <errno.h>
#include <unistd.h>

namespace {
HANDLE AsHandle(HFILE hFile) { return (HANDLE)(INT_PTR)hFile; }

// Table handles end at 0x10FC, so narrowing them to an HFILE loses nothing.
HFILE AsHfile(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? HFILE_ERROR : (HFILE)(INT_PTR)handle; }

// Turns what the mode denies into what CreateFileA is to grant: mode 0x22 (OF_READWRITE with
// OF_SHARE_DENY_WRITE) masks to 0x20 and gives FILE_SHARE_READ.
DWORD ShareOf(int mode) {
  switch (mode & 0x70) {
    case OF_SHARE_EXCLUSIVE: return 0;
    case OF_SHARE_DENY_WRITE: return FILE_SHARE_READ;
    case OF_SHARE_DENY_READ: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;  // compatibility mode, deny none
  }
}
}  // namespace

HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite) {
  // The low two bits hold the access; anything but OF_WRITE and OF_READWRITE opens for reading.
  DWORD access = (iReadWrite & 3) == OF_WRITE       ? GENERIC_WRITE
               : (iReadWrite & 3) == OF_READWRITE ? GENERIC_READ | GENERIC_WRITE
                                                  : GENERIC_READ;
  return AsHfile(CreateFileA(lpPathName, access, ShareOf(iReadWrite), NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
}

// CREATE_ALWAYS empties a file that already exists.
HFILE WINAPI _lcreat(LPCSTR lpPathName, int iAttribute) {
  return AsHfile(CreateFileA(lpPathName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL));
}

UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
  DWORD done = 0;
  // A failure returns 0xFFFFFFFF, while 0 means the end of the file was reached.
  return ReadFile(AsHandle(hFile), lpBuffer, uBytes, &done, NULL) ? done : (UINT)HFILE_ERROR;
}

UINT WINAPI _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes) {
  // Writing no bytes cuts the file at the current position.
  if (uBytes == 0) {
    W32Object file;
    if (!w32_handle_get(AsHandle(hFile), W32_OBJECT_FILE, &file)) return (UINT)HFILE_ERROR;
    // Seeking by 0 from SEEK_CUR only reports the position. At position 40 a 100-byte file is cut
    // to 40 bytes; a position past the end lengthens the file instead.
    off_t at = lseek(file.fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(file.fd, at) != 0) {
      w32_set_error_from_errno(errno);
      return (UINT)HFILE_ERROR;
    }
    return 0;
  }
  DWORD done = 0;
  return WriteFile(AsHandle(hFile), lpBuffer, uBytes, &done, NULL) ? done : (UINT)HFILE_ERROR;
}

LONG WINAPI _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
  // The NULL high part makes lOffset a signed 32-bit distance, so negative values move back.
  DWORD at = SetFilePointer(AsHandle(hFile), lOffset, NULL, (DWORD)iOrigin);
  return at == INVALID_SET_FILE_POINTER ? HFILE_ERROR : (LONG)at;
}

HFILE WINAPI _lclose(HFILE hFile) { return CloseHandle(AsHandle(hFile)) ? 0 : HFILE_ERROR; }
