// Device contexts: memory DCs, their attributes, and the clipping every drawing call goes through.
#include <algorithm>

#include "gdi32/dc.h"

// Sets up device contexts with default attributes, keeps their text mode and colours, and works
// out where drawing may land. A new DC has no surface and an empty clip, so dc_visible_parts
// yields nothing until its maker fills these in; for memory DCs dc_attach_bitmap does so. The
// rectangles that dc_visible_parts gives are in surface coordinates, the same ones dc_drawn passes
// on to the DC's callback.
Dc::Dc(DcKind k)
    : GdiObject(GDI_DC),
      dc_kind(k),
      surface{nullptr, 0, 0, 0},
      origin{0, 0},
      clip{0, 0, 0, 0},
      drawn(nullptr),
      target(nullptr),
      hwnd(NULL),
      bitmap(NULL),
      brush((HBRUSH)GetStockObject(WHITE_BRUSH)),
      pen((HPEN)GetStockObject(BLACK_PEN)),
      font((HFONT)GetStockObject(SYSTEM_FONT)),
      bk_mode(OPAQUE),
      bk_color(RGB(255, 255, 255)),
      text_color(RGB(0, 0, 0)) {}

// The selected bitmap is not freed with the DC; only its back pointer is cleared, which would
// otherwise point at a deleted DC.
Dc::~Dc() {
  if (Bitmap* bitmap = gdi_bitmap(this->bitmap)) bitmap->selected_in = nullptr;
}

// Resets the clip to the whole bitmap, but leaves origin and excluded as they were.
void dc_attach_bitmap(Dc* dc, Bitmap* bitmap) {
  bitmap->selected_in = dc;
  dc->surface = bitmap->surface();
  dc->clip = RECT{0, 0, bitmap->width, bitmap->height};
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  if (hdc && !gdi_dc(hdc)) return NULL;
  Dc* dc = new Dc(DC_MEMORY);
  HDC handle = (HDC)gdi_add(dc);
  dc->bitmap = gdi_default_bitmap();
  dc_attach_bitmap(dc, gdi_bitmap(dc->bitmap));
  return handle;
}

BOOL WINAPI DeleteDC(HDC hdc) {
  Dc* dc = gdi_dc(hdc);
  if (!dc || dc->dc_kind == DC_WINDOW) return FALSE;  // window DCs go back with ReleaseDC
  gdi_remove((HGDIOBJ)hdc);
  return TRUE;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  if (!gdi_dc(hdc) || cx < 0 || cy < 0) return NULL;
  // One zero side is enough to give a 1x1 bitmap: 0 x 50 becomes 1 x 1, not 1 x 50.
  if (cx == 0 || cy == 0) cx = cy = 1;
  return (HBITMAP)gdi_add(new Bitmap(cx, cy));
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  Dc* dc = gdi_dc(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = dc->bk_mode;
  dc->bk_mode = mode;
  return previous;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  Dc* dc = gdi_dc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->bk_color;
  // Dropping the top byte keeps a stored colour from ever equalling CLR_INVALID, which a later
  // call returns for failure.
  dc->bk_color = color & 0xffffff;
  return previous;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  Dc* dc = gdi_dc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->text_color;
  dc->text_color = color & 0xffffff;
  return previous;
}

// Rectangles that merely touch do not overlap. On false, *out has still been written and may be
// inverted.
bool rect_intersect(const RECT& a, const RECT& b, RECT* out) {
  out->left = std::max(a.left, b.left);
  out->top = std::max(a.top, b.top);
  out->right = std::min(a.right, b.right);
  out->bottom = std::min(a.bottom, b.bottom);
  return out->left < out->right && out->top < out->bottom;
}

namespace {

// Appends the parts of r outside cut.
void subtract(const RECT& r, const RECT& cut, std::vector<RECT>* out) {
  RECT overlap;
  if (!rect_intersect(r, cut, &overlap)) {
    out->push_back(r);
    return;
  }
  if (r.top < overlap.top) out->push_back(RECT{r.left, r.top, r.right, overlap.top});
  if (overlap.bottom < r.bottom) out->push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
  if (r.left < overlap.left) out->push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < r.right) out->push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
}
}  // namespace

void dc_visible_parts(const Dc* dc, const RECT& logical, std::vector<RECT>* parts) {
  parts->clear();
  if (!dc->surface.bits) return;
  RECT device = {logical.left + dc->origin.x, logical.top + dc->origin.y, logical.right + dc->origin.x,
                 logical.bottom + dc->origin.y};
  RECT bounds = {0, 0, dc->surface.width, dc->surface.height}, clipped, visible;
  if (!rect_intersect(device, bounds, &clipped) || !rect_intersect(clipped, dc->clip, &visible)) return;
  parts->push_back(visible);
  // Each cut works on what the earlier ones left. The pieces stay disjoint, so a raster operation
  // that reads the destination hits no pixel twice.
  for (const RECT& cut : dc->excluded) {
    std::vector<RECT> next;
    for (const RECT& part : *parts) subtract(part, cut, &next);
    parts->swap(next);
  }
}

void dc_drawn(Dc* dc, const RECT& surface_rect) {
  if (dc->drawn) dc->drawn(dc, surface_rect);
}
