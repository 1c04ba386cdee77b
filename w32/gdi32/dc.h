// GDI objects of the subset, for the gdi32 and user32 files (fonts and text included).
//
// Every object lives in one handle table: its handle is a small number (0x20000 + slot), and
// gdi_object(handle, kind) gives the object back. Pixels are 32-bit 0x00RRGGBB (bytes B, G, R, X)
// everywhere: bitmaps, the 800x600 screen and printer pages.
//
// A device context draws into a Surface: a memory DC into its selected bitmap, a window DC into
// the screen, a printer DC into its page raster. Whoever makes the DC sets `surface`, `origin`
// (surface position of logical 0,0), `clip` (surface rectangle that may be drawn) and `excluded`
// (surface rectangles inside clip that must stay untouched, e.g. windows on top), and may set
// `drawn`, called with the surface rectangle after every drawing call. Drawing code asks
// dc_visible_parts for the pieces of a logical rectangle it may write, writes them, then calls
// dc_drawn.
//
// All of this is touched by the UI thread only.
#pragma once

#include <windows.h>

#include <vector>

struct Surface {
  uint32_t* bits;
  int width;
  int height;
  int stride;  // pixels per row
};

enum GdiKind { GDI_DC = 1, GDI_BITMAP, GDI_BRUSH, GDI_PEN, GDI_FONT };

struct GdiObject {
  GdiKind kind;
  bool stock;  // never deleted
  explicit GdiObject(GdiKind k) : kind(k), stock(false) {}
  virtual ~GdiObject() {}
};

struct Dc;

struct Bitmap : GdiObject {
  int width;
  int height;
  std::vector<uint32_t> pixels;  // width x height, top row first
  Dc* selected_in;               // the memory DC it is selected into, or NULL
  Bitmap(int w, int h);
  Surface surface();
};

struct Brush : GdiObject {
  bool hollow;
  COLORREF color;
  Brush(bool is_hollow, COLORREF c) : GdiObject(GDI_BRUSH), hollow(is_hollow), color(c) {}
};

struct Pen : GdiObject {
  bool hollow;
  COLORREF color;
  int width;
  Pen(bool is_hollow, COLORREF c, int w) : GdiObject(GDI_PEN), hollow(is_hollow), color(c), width(w) {}
};

// Fonts derive from this (font*.cpp).
struct Font : GdiObject {
  Font() : GdiObject(GDI_FONT) {}
};

enum DcKind { DC_MEMORY = 1, DC_WINDOW, DC_PRINTER };

struct Dc : GdiObject {
  DcKind dc_kind;
  Surface surface;      // bits NULL: nothing can be drawn
  POINT origin;
  RECT clip;
  std::vector<RECT> excluded;
  void (*drawn)(Dc* dc, const RECT& surface_rect);
  void* target;         // free for the maker of the DC (window DCs: the Window)
  HWND hwnd;            // window DCs
  HBITMAP bitmap;       // memory DCs: the selected bitmap (a 1x1 stock bitmap at first)
  HBRUSH brush;
  HPEN pen;
  HFONT font;
  int bk_mode;
  COLORREF bk_color;
  COLORREF text_color;
  explicit Dc(DcKind k);
  ~Dc();
};

HGDIOBJ gdi_add(GdiObject* object);  // takes ownership
GdiObject* gdi_object(HGDIOBJ handle, GdiKind kind);
inline Dc* gdi_dc(HDC hdc) { return static_cast<Dc*>(gdi_object((HGDIOBJ)hdc, GDI_DC)); }
inline Bitmap* gdi_bitmap(HBITMAP h) { return static_cast<Bitmap*>(gdi_object((HGDIOBJ)h, GDI_BITMAP)); }
// Frees the object and its handle; the caller has checked that it may go.
void gdi_remove(HGDIOBJ handle);
// The 1x1 bitmap a new memory DC holds.
HBITMAP gdi_default_bitmap();
// Makes font the stock object index (SYSTEM_FONT, DEFAULT_GUI_FONT).
void gdi_set_stock_font(int index, HFONT font);

// 0x00BBGGRR to the pixel format, and back.
inline uint32_t pixel_from_colorref(COLORREF c) {
  return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
}
inline COLORREF colorref_from_pixel(uint32_t p) {
  return ((p >> 16) & 0xff) | (p & 0xff00) | ((p & 0xff) << 16);
}

// The overlap of two rectangles (right/bottom exclusive) into *out; false when they do not overlap.
bool rect_intersect(const RECT& a, const RECT& b, RECT* out);

// The parts of a logical rectangle (left/top inclusive, right/bottom exclusive) that may be drawn,
// as surface rectangles: clipped to the surface and the DC's clip, without the excluded rectangles.
void dc_visible_parts(const Dc* dc, const RECT& logical, std::vector<RECT>* parts);
void dc_drawn(Dc* dc, const RECT& surface_rect);
// Sets a memory DC's surface from its selected bitmap.
void dc_attach_bitmap(Dc* dc, Bitmap* bitmap);
