// The print dialog. No printer chooser is built yet: the dialog answers as Windows does when
// no printer is installed.
#include <commdlg.h>

namespace {
const DWORD PDERR_NODEFAULTPRN = 0x1008;
DWORD g_lastError = 0;
}  // namespace

BOOL WINAPI PrintDlgA(LPPRINTDLGA pPD) {
  if (pPD) pPD->hDC = NULL;
  g_lastError = PDERR_NODEFAULTPRN;
  return FALSE;
}

DWORD WINAPI CommDlgExtendedError(void) { return g_lastError; }
