// The GDI handle table, stock objects, brushes and pens, SelectObject and DeleteObject.
#include <string.h>

#include "gdi32/dc.h"

namespace {
// A handle is this base plus its slot, so slot 2 is 0x20002. NULL lies below the base and never
// names an object.
const uintptr_t kFirstHandle = 0x20000;
// Never destroyed: static objects of the program delete their GDI objects at exit.
struct HandleTable {
  std::vector<GdiObject*> objects;  // slot -> object; NULL for a free slot
  // The slot freed last is reused first, so a handle value can return for a new object.
  std::vector<size_t> free_slots;
};
HandleTable& table() {
  static HandleTable* t = new HandleTable();
  return *t;
}

// Indexed by the stock constants themselves, hence the + 1. Font entries stay NULL until
// gdi_set_stock_font fills them.
HGDIOBJ g_stock[DEFAULT_GUI_FONT + 1];

// A handle below the base wraps to a huge slot, so the result needs a range check before it is
// used as an index.
size_t slot_of(HGDIOBJ handle) { return (uintptr_t)handle - kFirstHandle; }

HGDIOBJ add_stock(int index, GdiObject* object) {
  object->stock = true;
  g_stock[index] = gdi_add(object);
  return g_stock[index];
}

void make_stock_objects() {
  // The white brush is made first and doubles as the mark that the whole set exists.
  if (g_stock[WHITE_BRUSH]) return;
  add_stock(WHITE_BRUSH, new Brush(false, RGB(255, 255, 255)));
  add_stock(LTGRAY_BRUSH, new Brush(false, RGB(192, 192, 192)));
  add_stock(GRAY_BRUSH, new Brush(false, RGB(128, 128, 128)));
  add_stock(DKGRAY_BRUSH, new Brush(false, RGB(64, 64, 64)));
  add_stock(BLACK_BRUSH, new Brush(false, RGB(0, 0, 0)));
  add_stock(NULL_BRUSH, new Brush(true, 0));
  add_stock(WHITE_PEN, new Pen(false, RGB(255, 255, 255), 1));
  add_stock(BLACK_PEN, new Pen(false, RGB(0, 0, 0), 1));
  add_stock(NULL_PEN, new Pen(true, 0, 1));
}

// The 1x1 bitmap every new memory DC starts with; it cannot be deleted.
HBITMAP g_default_bitmap;
}  // namespace

// Widening w first makes the pixel count a size_t product, not an int one that could overflow.
Bitmap::Bitmap(int w, int h) : GdiObject(GDI_BITMAP), width(w), height(h), pixels((size_t)w * h), selected_in(nullptr) {}

// The surface points into the bitmap's own pixels and owns nothing, so it must not outlive the
// bitmap. Its stride counts pixels, not bytes.
Surface Bitmap::surface() { return Surface{pixels.data(), width, height, width}; }

// The table takes ownership: gdi_remove deletes the object.
HGDIOBJ gdi_add(GdiObject* object) {
  HandleTable& t = table();
  size_t slot;
  if (!t.free_slots.empty()) {
    slot = t.free_slots.back();
    t.free_slots.pop_back();
    t.objects[slot] = object;
  } else {
    slot = t.objects.size();
    t.objects.push_back(object);
  }
  return (HGDIOBJ)(kFirstHandle + slot);
}

// Kind 0 accepts an object of any kind; otherwise a mismatch gives NULL, just as a free or
// out-of-range slot does. Callers can therefore static_cast after asking for a specific kind.
GdiObject* gdi_object(HGDIOBJ handle, GdiKind kind) {
  HandleTable& t = table();
  size_t slot = slot_of(handle);
  if ((uintptr_t)handle < kFirstHandle || slot >= t.objects.size()) return nullptr;
  GdiObject* object = t.objects[slot];
  if (!object || (kind && object->kind != kind)) return nullptr;
  return object;
}

// The handle must be live, as nothing is checked here. Removing one twice would list its slot
// twice and later give two objects the same handle.
void gdi_remove(HGDIOBJ handle) {
  HandleTable& t = table();
  size_t slot = slot_of(handle);
  delete t.objects[slot];
  t.objects[slot] = nullptr;
  t.free_slots.push_back(slot);
}

HBITMAP gdi_default_bitmap() {
  if (!g_default_bitmap) {
    Bitmap* bitmap = new Bitmap(1, 1);
    bitmap->stock = true;
    g_default_bitmap = (HBITMAP)gdi_add(bitmap);
  }
  return g_default_bitmap;
}

HGDIOBJ WINAPI GetStockObject(int i) {
  make_stock_objects();
  if (i < 0 || i > DEFAULT_GUI_FONT) return NULL;
  return g_stock[i];
}

// Fonts made by the font files register their stock entries here.
void gdi_set_stock_font(int index, HFONT font) {
  // The lookup is dereferenced directly, so font must be the handle of a live font.
  gdi_object((HGDIOBJ)font, GDI_FONT)->stock = true;
  g_stock[index] = (HGDIOBJ)font;
}

// The mask keeps the three colour bytes and drops the top one: 0x02FF0000 becomes 0xFF0000.
HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return (HBRUSH)gdi_add(new Brush(false, color & 0xffffff)); }

DWORD WINAPI GetObjectType(HGDIOBJ h) {
  GdiObject* object = gdi_object(h, (GdiKind)0);
  if (!object) return 0;
  switch (object->kind) {
    case GDI_DC: return static_cast<Dc*>(object)->dc_kind == DC_MEMORY ? OBJ_MEMDC : OBJ_DC;
    case GDI_BITMAP: return OBJ_BITMAP;
    case GDI_BRUSH: return OBJ_BRUSH;
    case GDI_PEN: return OBJ_PEN;
    case GDI_FONT: return OBJ_FONT;
  }
  return 0;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  Dc* dc = gdi_dc(hdc);
  GdiObject* object = gdi_object(h, (GdiKind)0);
  if (!dc || !object) return NULL;
  HGDIOBJ previous = NULL;
  switch (object->kind) {
    case GDI_BITMAP: {
      Bitmap* bitmap = static_cast<Bitmap*>(object);
      if (dc->dc_kind != DC_MEMORY) return NULL;
      // Selecting a bitmap again into the DC that already holds it passes this test.
      if (bitmap->selected_in && bitmap->selected_in != dc) return NULL;  // one DC at a time
      previous = (HGDIOBJ)dc->bitmap;
      // Clearing selected_in lets another DC take the old bitmap, or DeleteObject remove it.
      if (Bitmap* old = gdi_bitmap(dc->bitmap)) old->selected_in = nullptr;
      dc->bitmap = (HBITMAP)h;
      dc_attach_bitmap(dc, bitmap);
      break;
    }
    // Brushes, pens and fonts just swap handles; unlike a bitmap, one can be selected in several
    // DCs at once.
    case GDI_BRUSH:
      previous = (HGDIOBJ)dc->brush;
      dc->brush = (HBRUSH)h;
      break;
    case GDI_PEN:
      previous = (HGDIOBJ)dc->pen;
      dc->pen = (HPEN)h;
      break;
    case GDI_FONT:
      previous = (HGDIOBJ)dc->font;
      dc->font = (HFONT)h;
      break;
    case GDI_DC:
      return NULL;
  }
  return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  GdiObject* object = gdi_object(ho, (GdiKind)0);
  if (!object || object->kind == GDI_DC) return FALSE;
  if (object->stock) return TRUE;  // stock objects stay
  // A selected bitmap is refused, since its DC still draws into its pixels; select another one
  // first.
  if (object->kind == GDI_BITMAP && static_cast<Bitmap*>(object)->selected_in) return FALSE;
  gdi_remove(ho);
  return TRUE;
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
  GdiObject* object = gdi_object((HGDIOBJ)h, (GdiKind)0);
  if (!object) return 0;
  if (object->kind == GDI_BITMAP) {
    // A NULL buffer asks for the size needed.
    if (!pv) return sizeof(BITMAP);
    if (c < (int)sizeof(BITMAP)) return 0;
    Bitmap* bitmap = static_cast<Bitmap*>(object);
    BITMAP info;
    memset(&info, 0, sizeof info);
    info.bmWidth = bitmap->width;
    info.bmHeight = bitmap->height;
    // Pixels take 4 bytes, so a width of 10 gives 40 and rows need no padding. bmBits stays NULL
    // from the memset.
    info.bmWidthBytes = bitmap->width * 4;
    info.bmPlanes = 1;
    info.bmBitsPixel = 32;
    memcpy(pv, &info, sizeof info);
    return sizeof(BITMAP);
  }
  return 0;
}
