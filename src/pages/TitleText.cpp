#include "pages/TitleText.h"

#include <string.h>

int TitleFromText(const unsigned char* bytes, size_t size, char* lpszTitle) {
  static const unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
  size_t i = size >= 3 && memcmp(bytes, bom, 3) == 0 ? 3 : 0;
  if (size > (size_t)PAGE_TITLE_FILE_BYTES) return 0;
  // one line: its end may follow, nothing after it
  size_t end = size;
  if (end > i && bytes[end - 1] == '\n') end--;
  if (end > i && bytes[end - 1] == '\r') end--;
  int n = 0;
  while (i < end) {
    unsigned char c = bytes[i++];
    unsigned int letter;
    if (c < 0x80) {
      letter = c;
    } else if ((c == 0xC2 || c == 0xC3) && i < end && (bytes[i] & 0xC0) == 0x80) {
      letter = ((c & 0x1F) << 6) | (bytes[i++] & 0x3F);
    } else {
      return 0;
    }
    if (letter < 0x20 || (letter >= 0x7F && letter < 0xA0) || n == PAGE_TITLE_LENGTH) return 0;
    lpszTitle[n++] = (char)letter;
  }
  while (n > 0 && lpszTitle[n - 1] == ' ') n--;
  int first = 0;
  while (first < n && lpszTitle[first] == ' ') first++;
  memmove(lpszTitle, lpszTitle + first, n - first);
  n -= first;
  lpszTitle[n] = '\0';
  return n > 0;
}
