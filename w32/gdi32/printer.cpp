// Device capabilities and the document calls. Only printer DCs take documents; the subset has
// no printer DCs yet, so every document call on another DC fails as Windows fails it.
#include "gdi32/dc.h"

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  Dc* dc = gdi_dc(hdc);
  if (!dc) return 0;
  switch (index) {
    case HORZRES:
    case PHYSICALWIDTH:
      return dc->dc_kind == DC_PRINTER ? dc->surface.width : 800;
    case VERTRES:
    case PHYSICALHEIGHT:
      return dc->dc_kind == DC_PRINTER ? dc->surface.height : 600;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dc->dc_kind == DC_PRINTER ? 300 : 96;
  }
  return 0;
}

static bool IsPrinter(HDC hdc) {
  Dc* dc = gdi_dc(hdc);
  return dc && dc->dc_kind == DC_PRINTER;
}

int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc) { return IsPrinter(hdc) ? 1 : SP_ERROR; }
int WINAPI StartDocA(HDC hdc, const DOCINFOA* lpdi) { return IsPrinter(hdc) ? 1 : SP_ERROR; }
int WINAPI StartPage(HDC hdc) { return IsPrinter(hdc) ? 1 : SP_ERROR; }
int WINAPI EndPage(HDC hdc) { return IsPrinter(hdc) ? 1 : SP_ERROR; }
int WINAPI EndDoc(HDC hdc) { return IsPrinter(hdc) ? 1 : SP_ERROR; }
