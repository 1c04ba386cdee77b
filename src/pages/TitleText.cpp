#include "pages/TitleText.h"

#include <string.h>

// The letters beyond ISO 8859-1 in Windows-1252 and Windows-1250, ascending: the Central
// European letters and French oe, which the program's fonts draw.
static const unsigned short CODE_PAGE_LETTERS[] = {
    0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x010C, 0x010D, 0x010E, 0x010F, 0x0110, 0x0111,
    0x0118, 0x0119, 0x011A, 0x011B, 0x0139, 0x013A, 0x013D, 0x013E, 0x0141, 0x0142, 0x0143, 0x0144,
    0x0147, 0x0148, 0x0150, 0x0151, 0x0152, 0x0153, 0x0154, 0x0155, 0x0158, 0x0159, 0x015A, 0x015B,
    0x015E, 0x015F, 0x0160, 0x0161, 0x0162, 0x0163, 0x0164, 0x0165, 0x016E, 0x016F, 0x0170, 0x0171,
    0x0178, 0x0179, 0x017A, 0x017B, 0x017C, 0x017D, 0x017E};

static bool IsDrawnLetter(unsigned int letter) {
  if ((letter >= 0x20 && letter < 0x7F) || (letter >= 0xA0 && letter <= 0xFF)) return true;
  for (unsigned short known : CODE_PAGE_LETTERS)
    if (known == letter) return true;
  return false;
}

int TitleFromText(const unsigned char* bytes, size_t size, WCHAR* lpszTitle) {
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
    } else if (c >= 0xC2 && c <= 0xDF && i < end && (bytes[i] & 0xC0) == 0x80) {
      letter = ((c & 0x1F) << 6) | (bytes[i++] & 0x3F);  // every letter drawn is two bytes or one
    } else {
      return 0;
    }
    if (!IsDrawnLetter(letter) || n == PAGE_TITLE_LENGTH) return 0;
    lpszTitle[n++] = (WCHAR)letter;
  }
  while (n > 0 && lpszTitle[n - 1] == ' ') n--;
  int first = 0;
  while (first < n && lpszTitle[first] == ' ') first++;
  memmove(lpszTitle, lpszTitle + first, (n - first) * sizeof *lpszTitle);
  n -= first;
  lpszTitle[n] = 0;
  return n > 0;
}
