// The Start-menu entry of the installed program: runs tintamo.exe in the user's own folder,
// %LOCALAPPDATA%\Tintamo, since the install folder is read-only for pupils. The files of the
// "fresh" folder beside it (the pages, the music, the settings) are copied there only where
// the folder has nothing of that name yet: a coloured page is never replaced.
// Wide calls throughout: a profile path may hold letters outside the ANSI code page.
#include <windows.h>
#include <shlobj.h>
#include <wchar.h>

#define CAPTION L"Tintamo"
#define HOME_NAME L"Tintamo"
#define FRESH_NAME L"fresh"
#define PROGRAM_NAME L"tintamo.exe"

// The three failures in the user's interface language (English for any other). The launcher
// has none of the program's resources, so it keeps its own table.
enum { NO_HOME, NO_COPY, NO_START };
static const struct {
  WORD language;  // primary language id
  const WCHAR *text[3];
} Texts[] = {
  {LANG_ENGLISH, {L"Tintamo could not make the folder %s, where the pictures are kept.",
                  L"Tintamo could not copy %s into %s.", L"Tintamo could not start %s."}},
  {LANG_FRENCH, {L"Tintamo n’a pas pu créer le dossier %s, où les dessins sont gardés.",
                 L"Tintamo n’a pas pu copier %s dans %s.", L"Tintamo n’a pas pu lancer %s."}},
  {LANG_GERMAN, {L"Tintamo konnte den Ordner %s nicht anlegen, in dem die Bilder aufbewahrt werden.",
                 L"Tintamo konnte %s nicht nach %s kopieren.", L"Tintamo konnte %s nicht starten."}},
  {LANG_SPANISH, {L"Tintamo no ha podido crear la carpeta %s, donde se guardan los dibujos.",
                  L"Tintamo no ha podido copiar %s en %s.", L"Tintamo no ha podido iniciar %s."}},
  {LANG_ITALIAN, {L"Tintamo non è riuscito a creare la cartella %s, dove sono conservati i disegni.",
                  L"Tintamo non è riuscito a copiare %s in %s.", L"Tintamo non è riuscito ad avviare %s."}},
  {LANG_PORTUGUESE, {L"O Tintamo não conseguiu criar a pasta %s, onde os desenhos ficam guardados.",
                     L"O Tintamo não conseguiu copiar %s para %s.", L"O Tintamo não conseguiu iniciar %s."}},
  {LANG_DUTCH, {L"Tintamo kon de map %s niet maken, waarin de tekeningen worden bewaard.",
                L"Tintamo kon %s niet naar %s kopiëren.", L"Tintamo kon %s niet starten."}},
  {LANG_POLISH, {L"Tintamo nie mogło utworzyć folderu %s, w którym są przechowywane obrazki.",
                 L"Tintamo nie mogło skopiować %s do %s.", L"Tintamo nie mogło uruchomić %s."}},
};

static const WCHAR *Text(int which)
{
  WORD language = PRIMARYLANGID(GetUserDefaultUILanguage());
  size_t i;
  for (i = 0; i < sizeof Texts / sizeof Texts[0]; i++)
    if (Texts[i].language == language)
      return Texts[i].text[which];
  return Texts[0].text[which];
}

// wsprintfW writes at most 1024 characters; two paths of MAX_PATH and a sentence fit.
static int Fail(int which, const WCHAR *first, const WCHAR *second)
{
  WCHAR text[1024];
  wsprintfW(text, Text(which), first, second);
  MessageBoxW(NULL, text, CAPTION, MB_ICONEXCLAMATION);
  return 1;
}

// folder\name into out (MAX_PATH characters); FALSE where it would not fit.
static BOOL Join(WCHAR *out, const WCHAR *folder, const WCHAR *name)
{
  size_t f = lstrlenW(folder), n = lstrlenW(name);
  if (f + 1 + n >= MAX_PATH)
    return FALSE;
  CopyMemory(out, folder, f * sizeof(WCHAR));
  out[f] = L'\\';
  CopyMemory(out + f + 1, name, (n + 1) * sizeof(WCHAR));
  return TRUE;
}

static BOOL MakeFolder(const WCHAR *path)
{
  DWORD attributes;
  if (CreateDirectoryW(path, NULL))
    return TRUE;
  attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One fresh file into the user's folder, unless a file, folder or link of its name is there
// (GetFileAttributesW answers for a link itself). It is copied under a temporary name and then
// renamed, so that an interrupted copy leaves no half page. Nothing already there is replaced
// or deleted: CopyFileW fails on a temporary name that is taken, MoveFileW on a name that
// appeared meanwhile; only the launcher's own copy is deleted.
static BOOL CopyFresh(const WCHAR *source, const WCHAR *target)
{
  WCHAR temporary[MAX_PATH];
  DWORD error;
  if (GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES)
    return TRUE;
  if (lstrlenW(target) + 16 >= MAX_PATH)
    return FALSE;
  wsprintfW(temporary, L"%s.new.%lu", target, GetCurrentProcessId());
  if (!CopyFileW(source, temporary, TRUE))
    return FALSE;
  if (MoveFileW(temporary, target))
    return TRUE;
  error = GetLastError();
  DeleteFileW(temporary);
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

static int CopyFreshFiles(const WCHAR *fresh, const WCHAR *home)
{
  WCHAR pattern[MAX_PATH], source[MAX_PATH], target[MAX_PATH];
  WIN32_FIND_DATAW found;
  HANDLE search;
  int failed = 0;
  if (!Join(pattern, fresh, L"*") || (search = FindFirstFileW(pattern, &found)) == INVALID_HANDLE_VALUE)
    return Fail(NO_COPY, fresh, home);
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    if (!Join(source, fresh, found.cFileName) || !Join(target, home, found.cFileName)
        || !CopyFresh(source, target)) {
      failed = Fail(NO_COPY, found.cFileName, home);
      break;
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return failed;
}

// The program's path is quoted on its command line, as it may hold blanks ("Program Files").
static int StartProgram(const WCHAR *program, const WCHAR *home, int show)
{
  WCHAR line[MAX_PATH + 2];
  STARTUPINFOW startup;
  PROCESS_INFORMATION process;
  wsprintfW(line, L"\"%s\"", program);
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = (WORD)show;
  if (!CreateProcessW(program, line, NULL, NULL, FALSE, 0, NULL, home, &startup, &process))
    return Fail(NO_START, program, NULL);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
  WCHAR here[MAX_PATH], local[MAX_PATH], home[MAX_PATH], fresh[MAX_PATH], program[MAX_PATH];
  WCHAR *slash;
  DWORD length = GetModuleFileNameW(NULL, here, MAX_PATH);
  (void)instance, (void)previous, (void)commandLine;
  if (length == 0 || length >= MAX_PATH || !(slash = wcsrchr(here, L'\\')))
    return Fail(NO_START, PROGRAM_NAME, NULL);
  *slash = 0;
  if (!Join(program, here, PROGRAM_NAME) || !Join(fresh, here, FRESH_NAME))
    return Fail(NO_START, PROGRAM_NAME, NULL);
  if (FAILED(SHGetFolderPathW(NULL, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, NULL, SHGFP_TYPE_CURRENT, local))
      || !Join(home, local, HOME_NAME))
    return Fail(NO_HOME, L"%LOCALAPPDATA%\\" HOME_NAME, NULL);
  if (!MakeFolder(home))
    return Fail(NO_HOME, home, NULL);
  if (CopyFreshFiles(fresh, home))
    return 1;
  return StartProgram(program, home, show);
}
