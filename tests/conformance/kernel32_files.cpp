// Results and errors of the _lopen family and of CreateFileA and its companions.
#include <windows.h>

#include <stdio.h>

// Runs file calls in a fixed sequence on two scratch files in the working folder and prints each
// outcome with its error code. The Show helpers take the result as an argument, so the call has
// finished when they read GetLastError, which they do before printf can change it. This one prints
// the error only for HFILE_ERROR, as a success may leave an old code behind. The steps build on
// each other: contents, file position and leftover files from one are the starting point of the
// next.
static void ShowHfile(const char* label, HFILE h) {
  DWORD error = GetLastError();
  printf("%-28s %s err %lu\n", label, h == HFILE_ERROR ? "HFILE_ERROR" : "ok", (unsigned long)(h == HFILE_ERROR ? error : 0));
}

// The error is printed on success too, because CREATE_ALWAYS over an existing file returns a valid
// handle and still sets ERROR_ALREADY_EXISTS.
static void ShowHandle(const char* label, HANDLE h) {
  DWORD error = GetLastError();
  printf("%-28s %s err %lu\n", label, h == INVALID_HANDLE_VALUE ? "INVALID" : "ok", (unsigned long)error);
}

// Any nonzero BOOL prints as 1, and the error counts only after a failure.
static void ShowBool(const char* label, BOOL ok) {
  DWORD error = GetLastError();
  printf("%-28s %d err %lu\n", label, ok ? 1 : 0, (unsigned long)(ok ? 0 : error));
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Clears what an earlier run may have left; a failure here just means there was nothing to
  // delete.
  DeleteFileA("probe_a.dat");
  DeleteFileA("probe_b.dat");

  SetLastError(0);
  // This and the next call separate a missing file from a missing folder, which have different
  // error codes.
  ShowHfile("_lopen missing", _lopen("probe_missing.dat", OF_READ));
  ShowHfile("_lopen missing folder", _lopen("probe_none\\x.dat", OF_READ | OF_SHARE_DENY_WRITE));
  ShowHfile("_lcreat missing folder", _lcreat("probe_none\\x.dat", 0));

  HFILE f = _lcreat("probe_a.dat", 0);
  ShowHfile("_lcreat new", f);
  printf("_lwrite 10                   %u\n", _lwrite(f, "0123456789", 10));
  // In the 10-byte file the three seeks arrive at 4, then 4 + 2 = 6, then 10 - 1 = 9.
  printf("_llseek begin 4              %ld\n", (long)_llseek(f, 4, 0));
  printf("_llseek current 2            %ld\n", (long)_llseek(f, 2, 1));
  printf("_llseek end -1               %ld\n", (long)_llseek(f, -1, 2));
  char buffer[16] = {0};
  // One byte is left at position 9, so this reads "9". The buffer starts zeroed and its last byte
  // is never offered to the read, which keeps the string terminated.
  printf("_lread to end                %u [%s]\n", _lread(f, buffer, sizeof buffer - 1), buffer);
  printf("_lread at end                %u\n", _lread(f, buffer, 4));
  SetLastError(0);
  // From position 10 this would land at -10. The result is stored first because the order in which
  // printf's arguments are evaluated is not fixed, and GetLastError must come after the seek.
  LONG at = _llseek(f, -20, 1);
  printf("_llseek before start         %ld err %lu\n", (long)at, (unsigned long)GetLastError());
  printf("_lclose                      %d\n", _lclose(f));
  SetLastError(0);
  printf("_lclose again                %d\n", _lclose(f));

  // A reader that denies writers keeps writers out, readers in.
  HFILE reader = _lopen("probe_a.dat", OF_READ | OF_SHARE_DENY_WRITE);
  ShowHfile("_lopen deny write", reader);
  ShowHfile("_lopen write while denied", _lopen("probe_a.dat", OF_WRITE));
  HFILE second = _lopen("probe_a.dat", OF_READ | OF_SHARE_DENY_WRITE);
  // Both readers can be open together: each denies only writing, and neither asks for write
  // access.
  ShowHfile("_lopen read while denied", second);
  _lclose(second);
  _lclose(reader);

  HFILE rw = _lopen("probe_a.dat", OF_READWRITE | OF_SHARE_DENY_WRITE);
  ShowHfile("_lopen readwrite", rw);
  // Opening with _lopen does not truncate, so only the first four bytes change and the file
  // becomes abcd456789.
  printf("_lwrite 4 at start           %u\n", _lwrite(rw, "abcd", 4));
  _lclose(rw);
  rw = _lopen("probe_a.dat", OF_READ);
  printf("_lread after rewrite         %u [", _lread(rw, buffer, 10));
  // Written by count, so the output does not rely on a terminator after the ten bytes.
  fwrite(buffer, 1, 10, stdout);
  printf("]\n");
  _lclose(rw);

  // The file calls of the MIDI reader.
  SetLastError(0);
  ShowHandle("CreateFileA missing", CreateFileA("probe_missing.dat", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
  HANDLE h = CreateFileA("probe_a.dat", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  ShowHandle("CreateFileA existing", h);
  // A start value no read below can return, so an untouched count would show.
  DWORD got = 99;
  // The read is a statement of its own so that got is filled before printf's arguments are
  // evaluated.
  BOOL ok = ReadFile(h, buffer, 3, &got, NULL);
  printf("ReadFile 3                   %d %lu\n", ok, (unsigned long)got);
  printf("SetFilePointer current 2     %lu\n", (unsigned long)SetFilePointer(h, 2, NULL, FILE_CURRENT));
  // The position is 3 + 2 = 5, so only 5 of the 10 bytes asked for remain; a short read still
  // succeeds.
  ok = ReadFile(h, buffer, 10, &got, NULL);
  printf("ReadFile past end            %d %lu\n", ok, (unsigned long)got);
  // At the end of the file ReadFile succeeds with a count of 0, so callers must check the count
  // and not just the result.
  ok = ReadFile(h, buffer, 10, &got, NULL);
  printf("ReadFile at end              %d %lu\n", ok, (unsigned long)got);
  printf("GetFileSize                  %lu\n", (unsigned long)GetFileSize(h, NULL));
  printf("GetFileType file             %lu\n", (unsigned long)GetFileType(h));
  SetLastError(0);
  // The handle was opened with GENERIC_READ alone, so the write must be refused.
  ok = WriteFile(h, "x", 1, &got, NULL);
  ShowBool("WriteFile on read handle", ok);
  ShowBool("CloseHandle", CloseHandle(h));
  // h still holds the closed value, which this call and the GetFileType below are given.
  ShowBool("CloseHandle again", CloseHandle(h));
  // Unknown for what is not an open file, with ERROR_INVALID_HANDLE.
  SetLastError(0);
  DWORD type = GetFileType(h);
  printf("GetFileType closed           %lu err %lu\n", (unsigned long)type, (unsigned long)GetLastError());
  HANDLE mutex = CreateMutexA(NULL, FALSE, NULL);
  printf("GetFileType mutex            %lu\n", (unsigned long)GetFileType(mutex));
  CloseHandle(mutex);

  // Assigning inside the argument keeps the handle for closing while the error is still read
  // straight after the call. This also empties probe_a.dat.
  ShowHandle("CreateFileA CREATE_ALWAYS old", h = CreateFileA("probe_a.dat", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL));
  CloseHandle(h);
  ShowHandle("CreateFileA CREATE_ALWAYS new", h = CreateFileA("probe_b.dat", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL));
  CloseHandle(h);
  // CREATE_NEW refuses a file that exists, and the line above has just created this one.
  ShowHandle("CreateFileA CREATE_NEW old", CreateFileA("probe_b.dat", GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL));
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened; the calls that follow show which
  // error each way of opening reports.
  ShowHandle("CreateFileA folder", CreateFileA(".", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
  SetLastError(0);
  ShowHandle("CreateFileA folder CREATE_NEW", CreateFileA(".", GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL));
  SetLastError(0);
  ShowHandle("CreateFileA folder CREATE_ALWAYS", CreateFileA(".", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL));
  SetLastError(0);
  ShowHandle("CreateFileA folder OPEN_ALWAYS", CreateFileA(".", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL));
  SetLastError(0);
  ShowHfile("_lopen folder readwrite", _lopen(".", OF_READWRITE | OF_SHARE_DENY_WRITE));
  SetLastError(0);
  ShowHfile("_lcreat folder", _lcreat(".", 0));

  // The crash-safe write: a temporary file beside the target, renamed over it.
  char temporary[MAX_PATH];
  // With 0 as the number the function picks a free name and also creates the empty file, so there
  // is something to move.
  UINT unique = GetTempFileNameA(".", "tnt", 0, temporary);
  printf("GetTempFileNameA             %s\n", unique ? "ok" : "failed");
  // Without the replace flag an existing target makes the move fail, which leaves the temporary
  // file for the next call.
  ShowBool("MoveFileExA onto old", MoveFileExA(temporary, "probe_a.dat", 0));
  ShowBool("MoveFileExA replace", MoveFileExA(temporary, "probe_a.dat", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  // The move above took the temporary file away, so now the source is what is missing.
  ShowBool("MoveFileExA missing", MoveFileExA(temporary, "probe_a.dat", MOVEFILE_REPLACE_EXISTING));
  HANDLE held = CreateFileA("probe_a.dat", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  GetTempFileNameA(".", "tnt", 0, temporary);
  // The open reader does not share deletion, so its file cannot be replaced.
  ShowBool("MoveFileExA onto held", MoveFileExA(temporary, "probe_a.dat", MOVEFILE_REPLACE_EXISTING));
  CloseHandle(held);
  held = CreateFileA("probe_a.dat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  // Tries the same temporary file again, against a reader that does share deletion.
  ShowBool("MoveFileExA onto shared", MoveFileExA(temporary, "probe_a.dat", MOVEFILE_REPLACE_EXISTING));
  CloseHandle(held);
  h = CreateFileA("probe_a.dat", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  printf("size after replace           %lu\n", (unsigned long)GetFileSize(h, NULL));
  CloseHandle(h);

  SetLastError(0);
  printf("GetFileAttributesA file      %#lx\n", (unsigned long)GetFileAttributesA("probe_a.dat"));
  printf("GetFileAttributesA folder    %#lx\n", (unsigned long)GetFileAttributesA("."));
  // Stored before GetLastError is called, for the same reason as the seek result above. A missing
  // file gives INVALID_FILE_ATTRIBUTES, printed as 0xffffffff.
  DWORD missing = GetFileAttributesA("probe_missing.dat");
  printf("GetFileAttributesA missing   %#lx err %lu\n", (unsigned long)missing, (unsigned long)GetLastError());
  missing = GetFileAttributesA("probe_none\\x.dat");
  printf("GetFileAttributesA no folder %#lx err %lu\n", (unsigned long)missing, (unsigned long)GetLastError());
  ShowBool("DeleteFileA", DeleteFileA("probe_a.dat"));
  ShowBool("DeleteFileA missing", DeleteFileA("probe_a.dat"));
  DeleteFileA("probe_b.dat");
  return 0;
}
