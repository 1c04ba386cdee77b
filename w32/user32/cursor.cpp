// Cursors and icons: LoadCursorA (system cursors and .cur resources), SetCursor, DestroyCursor,
// LoadIconA; LoadBitmapA for bitmap resources.
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "drv/drv.h"
#include "drv/video.h"
#include "gdi32/dc.h"
#include "gdi32/dib.h"
#include "kernel32/resource.h"
#include "user32/window.h"

namespace {
struct CursorObject {
  DrvCursor shown;
  std::string name;
  std::vector<uint32_t> image;
  bool shared;
};

// Handles are counted up and not reused, so a destroyed handle fails the lookup instead of
// reaching a newer object.
const uintptr_t kFirstHandle = 0x30000;
std::map<uintptr_t, CursorObject> g_cursors;
uintptr_t g_next = kFirstHandle;
HCURSOR g_arrow, g_wait, g_current;

HCURSOR add_cursor(CursorObject object) {
  uintptr_t h = g_next++;
  // The object goes into the map first and the pointers are set afterwards, because moving a short
  // string changes the address of its characters. Map nodes stay where they are when others are
  // added or erased, so the pointers hold until this entry goes.
  CursorObject& stored = g_cursors[h] = std::move(object);
  stored.shown.name = stored.name.c_str();
  stored.shown.image = stored.image.empty() ? nullptr : stored.image.data();
  return (HCURSOR)h;
}

// Makes the system cursor at the first request and keeps its handle in *slot. Being shared, it
// survives DestroyCursor, so the slot stays valid.
HCURSOR system_cursor(HCURSOR* slot, DrvSystemCursor kind, const char* name) {
  if (!*slot) *slot = add_cursor(CursorObject{DrvCursor{kind, nullptr, 0, 0, 0, 0, nullptr}, name, {}, true});
  return *slot;
}

uint16_t word_at(const BYTE* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
// The top byte is widened to unsigned before the shift, since shifting a byte of 128 or more by 24
// would overflow a signed int.
uint32_t dword_at(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

// The 32 x 32 image of a .cur or .ico file (the size Windows loads), else its first, as
// 0xAARRGGBB pixels; false when it cannot be read.
bool decode_icon_file(const BYTE* data, DWORD size, int* width, int* height, int* hot_x, int* hot_y,
                      std::vector<uint32_t>* pixels) {
  // The smallest file is a 6-byte header and one 16-byte entry, with a zero first word and a count
  // of at least one.
  if (size < 6 + 16 || word_at(data) != 0 || word_at(data + 4) == 0) return false;
  const BYTE* entry = data + 6;
  // The entry count comes from the file, so the loop also stops at the last entry that lies wholly
  // inside the data.
  for (DWORD i = 0; i < word_at(data + 4) && 6 + 16 * (i + 1) <= size; i++)
    if (data[6 + 16 * i] == 32 && data[7 + 16 * i] == 32) {
      entry = data + 6 + 16 * i;
      break;
    }
  uint32_t bytes = dword_at(entry + 8), offset = dword_at(entry + 12);
  // Checking offset first keeps size - offset from wrapping. With size 1000 and offset 900, an
  // image of 200 bytes is refused because only 100 are left.
  if (offset > size || bytes > size - offset || bytes < sizeof(BITMAPINFOHEADER)) return false;
  *hot_x = word_at(data + 2) == 2 ? word_at(entry + 4) : 0;
  *hot_y = word_at(data + 2) == 2 ? word_at(entry + 6) : 0;
  BITMAPINFOHEADER header;
  memcpy(&header, data + offset, sizeof header);
  // The stored height counts the colour rows and the mask rows together: 64 means an image 32
  // high. The halved height goes back into the copied header, so that dib_layout measures the
  // colour part alone.
  int w = header.biWidth, h = header.biHeight / 2;
  if (w <= 0 || h <= 0 || w > 256 || h > 256) return false;
  header.biHeight = h;
  std::vector<BYTE> info(bytes);
  memcpy(info.data(), data + offset, bytes);
  memcpy(info.data(), &header, sizeof header);
  const BITMAPINFO* bmi = (const BITMAPINFO*)info.data();
  DibLayout layout;
  if (!dib_layout(bmi, &layout)) return false;
  // The mask has one bit per pixel, its rows padded to 4 bytes: 32 pixels take 4 bytes, 48 take 8.
  size_t colour_bytes = (size_t)layout.stride * h, mask_stride = ((w + 31) / 32) * 4;
  size_t header_size = dib_header_size(bmi);
  if (header_size + colour_bytes + mask_stride * h > bytes) return false;
  const BYTE* colour = info.data() + header_size;
  const BYTE* mask = colour + colour_bytes;
  // Pixels start fully transparent; the mask loop below leaves masked black pixels at this value.
  pixels->assign((size_t)w * h, 0);
  // A 32-bit image with an alpha channel is drawn by its alpha; the mask is then not used.
  bool has_alpha = false;
  if (header.biBitCount == 32)
    for (size_t i = 3; i < colour_bytes && !has_alpha; i += 4) has_alpha = colour[i] != 0;
  std::vector<uint32_t> row(w);
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom up: in an image 32 high, output row 0 comes from stored row 31.
    int stored = h - 1 - y;
    dib_read_row(layout, colour + stored * layout.stride, 0, w, row.data());
    const BYTE* mask_row = mask + stored * mask_stride;
    if (has_alpha) {
      const BYTE* bgra = colour + stored * layout.stride;
      for (int x = 0; x < w; ++x) (*pixels)[(size_t)y * w + x] = ((uint32_t)bgra[4 * x + 3] << 24) | row[x];
      continue;
    }
    for (int x = 0; x < w; ++x) {
      // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right by 5.
      bool transparent = (mask_row[x >> 3] >> (7 - (x & 7))) & 1;
      // A screen-inverting pixel (mask 1, colour not black) cannot be shown: it shows black.
      if (!transparent) (*pixels)[(size_t)y * w + x] = 0xff000000u | row[x];
      else if (row[x]) (*pixels)[(size_t)y * w + x] = 0xff000000u;
    }
  }
  *width = w;
  *height = h;
  return true;
}

HCURSOR load_image_cursor(LPCSTR type, LPCSTR name) {
  const void* data;
  DWORD size;
  if (!w32_find_resource(type, name, &data, &size)) return NULL;
  // The name and image pointers stay null here; add_cursor sets them once the object has its final
  // place.
  CursorObject object{DrvCursor{DRV_CURSOR_IMAGE, nullptr, 0, 0, 0, 0, nullptr}, "", {}, false};
  if (!decode_icon_file((const BYTE*)data, size, &object.shown.width, &object.shown.height, &object.shown.hot_x,
                        &object.shown.hot_y, &object.image)) {
    return NULL;
  }
  // A numeric resource is named by its number, so resource 5 becomes "#5".
  object.name = IS_INTRESOURCE(name) ? "#" + std::to_string((uintptr_t)name) : name;
  return add_cursor(std::move(object));
}
}  // namespace

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  if (!hInstance && IS_INTRESOURCE(lpCursorName)) {
    if (lpCursorName == IDC_ARROW) return system_cursor(&g_arrow, DRV_CURSOR_ARROW, "arrow");
    if (lpCursorName == IDC_WAIT) return system_cursor(&g_wait, DRV_CURSOR_WAIT, "wait");
    return NULL;
  }
  return load_image_cursor(RT_CURSOR, lpCursorName);
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
  HCURSOR previous = g_current;
  // An unknown handle changes nothing, while NULL is accepted and hides the cursor.
  if (hCursor && !g_cursors.count((uintptr_t)hCursor)) return previous;
  if (hCursor == g_current) return previous;
  g_current = hCursor;
  static const DrvCursor kNone = {DRV_CURSOR_NONE, "none", 0, 0, 0, 0, nullptr};
  // The driver gets a pointer into the table entry, which is why DestroyCursor switches away from
  // the current cursor before erasing it.
  if (const DrvVideo* video = drv().video) video->set_cursor(hCursor ? &g_cursors[(uintptr_t)hCursor].shown : &kNone);
  return previous;
}

HCURSOR WINAPI GetCursor(void) { return g_current; }

BOOL WINAPI DestroyCursor(HCURSOR hCursor) {
  auto it = g_cursors.find((uintptr_t)hCursor);
  if (it == g_cursors.end()) return FALSE;
  // Destroying a shared system cursor reports success but keeps the entry.
  if (it->second.shared) return TRUE;
  // This may add the arrow to the map, which leaves the iterator valid.
  if (g_current == hCursor) SetCursor(system_cursor(&g_arrow, DRV_CURSOR_ARROW, "arrow"));
  g_cursors.erase(it);
  return TRUE;
}

// Icons live in the same table as cursors, so DestroyIcon and DrawIcon find them by the same kind
// of handle.
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  if (!hInstance) return NULL;
  return (HICON)load_image_cursor(RT_ICON, lpIconName);
}

BOOL WINAPI DestroyIcon(HICON hIcon) { return DestroyCursor((HCURSOR)hIcon); }

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  const void* data;
  DWORD size;
  if (!lpBitmapName || !w32_find_resource(RT_BITMAP, lpBitmapName, &data, &size)) return NULL;
  return bitmap_from_packed_dib(data, size);
}

// The arrow: the cursor of the button class.
HCURSOR cursor_arrow() { return system_cursor(&g_arrow, DRV_CURSOR_ARROW, "arrow"); }

// Draws an icon at its own size; its transparent pixels leave the DC as it was.
BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  auto it = g_cursors.find((uintptr_t)hIcon);
  Dc* dc = gdi_dc(hDC);
  // System cursors hold no pixels and cannot be drawn here.
  if (it == g_cursors.end() || !dc || it->second.image.empty()) return FALSE;
  const DrvCursor& icon = it->second.shown;
  std::vector<RECT> parts;
  dc_visible_parts(dc, RECT{X, Y, X + icon.width, Y + icon.height}, &parts);
  for (const RECT& part : parts) {
    for (int y = part.top; y < part.bottom; y++) {
      // The visible parts are in surface coordinates, so the DC origin and the icon position are
      // taken off again. With origin.y 100 and Y 10, surface row 112 reads icon row 2.
      const uint32_t* src = icon.image + (size_t)(y - dc->origin.y - Y) * icon.width;
      uint32_t* dst = dc->surface.bits + (size_t)y * dc->surface.stride;
      for (int x = part.left; x < part.right; x++) {
        uint32_t p = src[x - dc->origin.x - X];
        uint32_t a = p >> 24;
        if (a == 255) {
          dst[x] = p & 0xffffff;
        } else if (a) {  // soft edges of a 32-bit icon blend into what is below
          uint32_t d = dst[x], out = 0;
          for (int shift = 0; shift < 24; shift += 8) {
            // Weighted mean of icon and background, with 127 added to round to nearest: 200 over
            // 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
            uint32_t c = (((p >> shift) & 0xff) * a + ((d >> shift) & 0xff) * (255 - a) + 127) / 255;
            out |= c << shift;
          }
          dst[x] = out;
        }
      }
    }
    dc_drawn(dc, part);
  }
  return TRUE;
}
