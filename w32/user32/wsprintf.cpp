// wsprintfA and wvsprintfA: %c %d %i %u %x %X %s with the flags '-', '#' and '0', a width, a
// precision and the size prefixes 'l' and 'h'. No floating point. The output, terminating zero
// included, takes at most 1024 bytes; a cut output returns 1024, one more than it holds.
#include <windows.h>

#include <string.h>

namespace {
const int kMaxOutput = 1023;

struct Output {
  LPSTR buffer;
  int count;
  bool cut;

  void Put(char c) {
    if (count < kMaxOutput) buffer[count++] = c;
    else cut = true;
  }
  void Repeat(char c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
};

// Digits of value in base 10 or 16 into digits (reversed); returns their count.
int Digits(unsigned long value, int base, bool upper, char* digits) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  int n = 0;
  do {
    digits[n++] = set[value % (unsigned)base];
    value /= (unsigned)base;
  } while (value);
  return n;
}
}  // namespace

int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
  Output out = {lpOut, 0, false};
  va_list args;
  va_copy(args, arglist);
  for (const char* p = lpFmt; *p && !out.cut; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    const char* start = p++;
    bool left = false, prefix = false, zero = false;
    for (;; ++p) {
      if (*p == '-') left = true;
      else if (*p == '#') prefix = true;
      else if (*p == '0') zero = true;
      else break;
    }
    int width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
    int precision = -1;
    if (*p == '.') {
      precision = 0;
      ++p;
      while (*p >= '0' && *p <= '9') precision = precision * 10 + (*p++ - '0');
    }
    if (*p == 'l' || *p == 'h') ++p;

    char digits[24];
    int count = 0;
    const char* sign = "";  // counts in the width and the precision
    const char* hexPrefix = "";  // counts in neither, as Windows has it
    const char* text = NULL;
    switch (*p) {
      case 'c': {
        char c = (char)va_arg(args, int);
        int pad = width > 1 ? width - 1 : 0;
        if (!left) out.Repeat(' ', pad);
        out.Put(c);
        if (left) out.Repeat(' ', pad);
        continue;
      }
      case 's': {
        text = va_arg(args, const char*);
        if (!text) text = "(null)";
        int length = (int)strlen(text);
        if (precision >= 0 && length > precision) length = precision;
        int pad = width > length ? width - length : 0;
        if (!left) out.Repeat(' ', pad);
        for (int i = 0; i < length; ++i) out.Put(text[i]);
        if (left) out.Repeat(' ', pad);
        continue;
      }
      case 'd':
      case 'i': {
        int value = va_arg(args, int);
        unsigned long magnitude = value < 0 ? 0ul - (unsigned long)(long)value : (unsigned long)value;
        if (value < 0) sign = "-";
        count = Digits(magnitude, 10, false, digits);
        break;
      }
      case 'u':
        count = Digits(va_arg(args, unsigned int), 10, false, digits);
        break;
      case 'x':
      case 'X': {
        unsigned int value = va_arg(args, unsigned int);
        count = Digits(value, 16, *p == 'X', digits);
        if (prefix) hexPrefix = *p == 'X' ? "0X" : "0x";
        break;
      }
      default:
        // Not a conversion: the characters after the '%' are copied as they stand.
        if (!*p) --p;
        for (const char* q = start + 1; q <= p && *q; ++q) out.Put(*q);
        continue;
    }
    int signLength = (int)strlen(sign);
    int zeros = precision > count + signLength ? precision - count - signLength : 0;
    int length = signLength + zeros + count;
    int pad = width > length ? width - length : 0;
    if (!left && !zero) out.Repeat(' ', pad);
    for (const char* s = sign; *s; ++s) out.Put(*s);
    for (const char* s = hexPrefix; *s; ++s) out.Put(*s);
    if (!left && zero) out.Repeat('0', pad);
    out.Repeat('0', zeros);
    while (count) out.Put(digits[--count]);
    if (left) out.Repeat(' ', pad);
  }
  va_end(args);
  lpOut[out.count] = 0;
  return out.cut ? kMaxOutput + 1 : out.count;
}

int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  int count = wvsprintfA(lpOut, lpFmt, args);
  va_end(args);
  return count;
}
