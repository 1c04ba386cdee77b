// Reading initialisation files: "[section]" lines and "key=value" lines, names without regard to case.
#include "kernel32/file_path.h"

#include <windows.h>

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text) {
  size_t start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) start++;
  while (end > start && IsBlank(text[end - 1])) end--;
  return text.substr(start, end - start);
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The file's bytes; false when it cannot be read. A name without a folder names a file of the
// Windows folder, which this system does not have.
bool ReadProfile(const char* name, std::string* text) {
  if (!name || !strpbrk(name, "\\/")) return false;
  int fd = open(w32_native_path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char chunk[4096];
  ssize_t got = 0;
  while (ok && (got = read(fd, chunk, sizeof chunk)) > 0) text->append(chunk, (size_t)got);
  close(fd);
  return ok && got == 0;
}

// The value of the key in the first section of that name, blanks trimmed and one pair of
// matching quotes taken off. Lines without '=' hold no value; a comment line (";...") is a
// key whose name starts with ';', so it matches no key asked for by name.
bool FindValue(const std::string& text, const std::string& section, const std::string& key, std::string* value) {
  bool inside = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    if (!line.empty() && line[0] == '[') {
      if (inside) return false;
      inside = SameName(Trim(line.substr(1, line.find(']') - 1)), section);
      continue;
    }
    size_t equals = line.find('=');
    if (!inside || equals == std::string::npos || !SameName(Trim(line.substr(0, equals)), key)) continue;
    *value = Trim(line.substr(equals + 1));
    if (value->size() >= 2 && (value->front() == '"' || value->front() == '\'') && value->back() == value->front())
      *value = value->substr(1, value->size() - 2);
    return true;
  }
  return false;
}

bool ProfileValue(LPCSTR section, LPCSTR key, LPCSTR file, std::string* value) {
  std::string text;
  if (!ReadProfile(file, &text)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  return FindValue(text, Trim(section), Trim(key), value);
}

// Digits of the base, after an optional sign and "0x"; the value wraps as Windows' does.
UINT ParseProfileInt(const std::string& text) {
  size_t at = 0;
  bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) at++;
  unsigned base = 10;
  if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) {
    base = 16;
    at += 2;
  }
  UINT result = 0;
  for (; at < text.size(); at++) {
    char c = text[at];
    unsigned digit = c >= '0' && c <= '9' ? (unsigned)(c - '0')
                   : c >= 'a' && c <= 'f' ? (unsigned)(c - 'a' + 10)
                   : c >= 'A' && c <= 'F' ? (unsigned)(c - 'A' + 10)
                   : 99;
    if (digit >= base) break;
    result = result * base + digit;
  }
  return negative ? 0u - result : result;
}
}  // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                      LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  std::string value;
  if (!lpAppName || !lpKeyName) {
    // Lists of sections or keys are not part of the subset.
    SetLastError(ERROR_INVALID_PARAMETER);
  } else if (!ProfileValue(lpAppName, lpKeyName, lpFileName, &value)) {
    value = lpDefault ? lpDefault : "";
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
  }
  DWORD length = value.size() < nSize ? (DWORD)value.size() : nSize - 1;
  memcpy(lpReturnedString, value.data(), length);
  lpReturnedString[length] = '\0';
  return length;
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  std::string value;
  if (!lpAppName || !lpKeyName || !ProfileValue(lpAppName, lpKeyName, lpFileName, &value) || value.empty())
    return (UINT)nDefault;
  return ParseProfileInt(value);
}
