// What GetPrivateProfileStringA and GetPrivateProfileIntA answer for a table of small files.
#include <windows.h>

#include <stdio.h>
#include <string.h>

static const char* const kFiles[] = {
    // 0: the plain form, LF line ends
    "; a comment\n[Sound]\nEffects=0\nMusic=1\n\n[Keys]\nLetters=0\n",
    // 1: CRLF, blanks and tabs around names and values, case
    "[ sound ]\r\n  EFFECTS \t=\t 7  \r\n[Sound]\r\nMusic = 2\r\n",
    // 2: quotes, '=' in a value, comments inside a section, a key without '='
    "[Q]\n"
    "double=\"quoted value\"\n"
    "single='single'\n"
    "left=\"left only\n"
    "inner=a \"b\" c\n"
    "empty=\"\"\n"
    "one=\"\n"
    "eq=a=b=c\n"
    ";hidden=1\n"
    "  ; indented=1\n"
    "bare\n"
    "blank=\n"
    "spaced = \"  keep  \"  \n",
    // 3: numbers as GetPrivateProfileIntA reads them
    "[N]\n"
    "plain=42\n"
    "negative=-5\n"
    "plus=+3\n"
    "trailing=12abc\n"
    "words=abc\n"
    "hex=0x10\n"
    "zero=010\n"
    "blank=\n"
    "decimal=1.5\n"
    "inline=1 ; on\n"
    "quoted=\"9\"\n"
    "space= 8\n",
    // 4: duplicates, text before the first section, a section line with more after it
    "top=1\n[D]\nk=first\nk=second\n[E] ; note\nk=e\n[D]\nk=third\nother=x\n",
    // 5: the last line without its line end
    "[L]\nk=last",
};

// A name without a folder is looked for in the Windows folder, not in the working one.
static const int kNoFolder = 10;

static const char* FileName(int file) {
  if (file == kNoFolder) return "probe_0.ini";
  static char name[32];
  sprintf(name, ".\\probe_%d.ini", file);
  return name;
}

static void WriteFixture(int file, const char* text) {
  HANDLE h = CreateFileA(FileName(file), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  DWORD written = 0;
  WriteFile(h, text, (DWORD)strlen(text), &written, NULL);
  CloseHandle(h);
}

struct Lookup {
  int file;
  const char* section;
  const char* key;
  const char* fallback;
  DWORD size;
};

static const Lookup kStrings[] = {
    {0, "Sound", "Effects", "d", 16},  {0, "sound", "music", "d", 16},   {0, "KEYS", "letters", "d", 16},
    {0, "Sound", "Letters", "d", 16},  {0, "None", "Effects", "d", 16},  {0, "Sound", "Effects", NULL, 16},
    {0, "Sound", "Missing", NULL, 16}, {0, "Sound", "Missing", "trail  ", 16},
    {0, "Sound", "Missing", "  lead", 16},
    {1, "sound", "effects", "d", 16},  {1, " sound ", "effects", "d", 16}, {1, "Sound", "Music", "d", 16},
    {1, "Sound", " EFFECTS ", "d", 16},
    {2, "Q", "double", "d", 32},       {2, "Q", "single", "d", 32},      {2, "Q", "left", "d", 32},
    {2, "Q", "inner", "d", 32},        {2, "Q", "empty", "d", 32},       {2, "Q", "one", "d", 32},
    {2, "Q", "eq", "d", 32},           {2, "Q", "hidden", "d", 32},      {2, "Q", ";hidden", "d", 32},
    {2, "Q", "indented", "d", 32},     {2, "Q", "bare", "d", 32},        {2, "Q", "blank", "d", 32},
    {2, "Q", "spaced", "d", 32},
    {4, "D", "k", "d", 16},            {4, "D", "other", "d", 16},       {4, "E", "k", "d", 16},
    {4, "D", "top", "d", 16},
    {5, "L", "k", "d", 16},
    // Buffers too small for the value, the default or a quoted value.
    {2, "Q", "eq", "d", 3},            {2, "Q", "eq", "d", 1},           {2, "Q", "double", "d", 5},
    {0, "Sound", "Missing", "default", 4},
    {9, "Sound", "Effects", "missing file", 32}, {kNoFolder, "Sound", "Effects", "not here", 32},
};

static const Lookup kInts[] = {
    {3, "N", "plain", NULL, 7},    {3, "N", "negative", NULL, 7}, {3, "N", "plus", NULL, 7},
    {3, "N", "trailing", NULL, 7}, {3, "N", "words", NULL, 7},    {3, "N", "hex", NULL, 7},      {3, "N", "zero", NULL, 7},
    {3, "N", "blank", NULL, 7},    {3, "N", "decimal", NULL, 7},  {3, "N", "inline", NULL, 7},
    {3, "N", "quoted", NULL, 7},   {3, "N", "space", NULL, 7},    {3, "N", "none", NULL, 7},
    {3, "n", "PLAIN", NULL, 7},    {9, "N", "plain", NULL, 7},    {kNoFolder, "Sound", "Effects", NULL, 7},
};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const int count = sizeof kFiles / sizeof kFiles[0];
  for (int i = 0; i < count; i++) WriteFixture(i, kFiles[i]);

  for (const Lookup& l : kStrings) {
    char buffer[64];
    memset(buffer, '#', sizeof buffer);
    DWORD got = GetPrivateProfileStringA(l.section, l.key, l.fallback, buffer, l.size, FileName(l.file));
    printf("string %d [%s] [%s] size %lu: %lu [%.*s]\n", l.file, l.section, l.key, (unsigned long)l.size,
           (unsigned long)got, (int)strnlen(buffer, l.size), buffer);
  }
  for (const Lookup& l : kInts) {
    UINT got = GetPrivateProfileIntA(l.section, l.key, (INT)l.size, FileName(l.file));
    printf("int %d [%s] [%s]: %d\n", l.file, l.section, l.key, (int)got);
  }

  // A value longer than any line buffer of old Windows.
  static char line[6000];
  strcpy(line, "[Long]\nvalue=");
  size_t at = strlen(line);
  for (int i = 0; i < 5000; i++) line[at++] = (char)('a' + i % 26);
  strcpy(line + at, "\nafter=yes\n");
  WriteFixture(count, line);
  static char value[8000];
  DWORD got = GetPrivateProfileStringA("Long", "value", "", value, sizeof value, FileName(count));
  printf("long value %lu ends [%s]\n", (unsigned long)got, value + (got > 5 ? got - 5 : 0));
  got = GetPrivateProfileStringA("Long", "after", "", value, sizeof value, FileName(count));
  printf("after long %lu [%s]\n", (unsigned long)got, value);
  got = GetPrivateProfileStringA("Long", "value", "", value, 100, FileName(count));
  printf("long value in 100 %lu\n", (unsigned long)got);

  for (int i = 0; i <= count; i++) DeleteFileA(FileName(i));
  return 0;
}
