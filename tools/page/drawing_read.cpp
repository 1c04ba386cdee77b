// Reading a drawing (PNG through libpng, SVG through librsvg, uncompressed BMP) onto a
// page-sized white canvas with cairo.
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <cerrno>
#include <cstring>

#include "asset_files.h"
#include "page_tool.h"

namespace {
// The limit itself still passes: 8192 x 8192 is exactly 1 << 26. It is applied to PNG and BMP
// pictures before their pixels are allocated.
const long long LARGEST_PIXELS = 1LL << 26;  // 64 megapixels: anything larger is refused

// Straight RGBA pixels, top row first.
struct Raster {
  // Filled by one of the two bitmap readers and consumed by DrawRaster; rgba holds width * height
  // * 4 bytes with no row padding.
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

bool ReadPng(const std::string& path, Raster& raster, std::string& error) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = std::string("broken PNG file: ") + image.message;
    return false;
  }
  // The size is known once the header is read, so a huge picture is turned away before memory is
  // taken for it. Giving up between the two libpng steps means the image has to be freed here.
  if ((long long)image.width * image.height > LARGEST_PIXELS) {
    png_image_free(&image);
    error = "the PNG picture is too large";
    return false;
  }
  // Set after the header is read, because that step stores the file's own format here. Asking for
  // RGBA makes libpng convert grey, palette and 16-bit pictures, so one layout is enough for
  // DrawRaster.
  image.format = PNG_FORMAT_RGBA;
  raster.width = int(image.width);
  raster.height = int(image.height);
  raster.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, raster.rgba.data(), 0, nullptr)) {
    error = std::string("broken PNG file: ") + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

// Uncompressed BMP of 1, 4, 8, 24 or 32 bits, bottom-up or top-down.
bool ReadBmpPicture(const std::string& path, Raster& raster, std::string& error) {
  std::vector<uint8_t> b;
  // Set in advance so that each bare "return false" below carries this text. It remains after a
  // success too, so go by the return value.
  error = "broken or unsupported BMP file";
  if (!LoadBytes(path, b) || b.size() < 54) return false;
  uint32_t offBits = Get32(&b[10]), headerSize = Get32(&b[14]);
  int32_t width = int32_t(Get32(&b[18])), height = int32_t(Get32(&b[22]));
  unsigned bits = Get16(&b[28]);
  uint32_t compression = Get32(&b[30]), colours = Get32(&b[46]);
  // The size is at least 54 here, so size - 14 cannot wrap, whereas adding 14 to a huge headerSize
  // could in 32 bits.
  if (headerSize < 40 || headerSize > b.size() - 14 || width <= 0 || height == 0 || height == INT32_MIN) return false;
  // A negative height marks a file whose first stored row is the top one.
  bool topDown = height < 0;
  long long rows = topDown ? -(long long)height : height;
  if ((long long)width * rows > LARGEST_PIXELS) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  if (compression != 0 && !(compression == 3 && bits == 32)) {
    error = "compressed BMP files are not supported";
    return false;
  }
  std::vector<Rgb> palette;
  if (bits <= 8) {
    // A colour count of 0 stands for the full palette: 16 entries, or 64 bytes, at 4 bits.
    uint32_t count = colours ? colours : 1u << bits;
    if (count > 256 || 14 + headerSize + 4ull * count > b.size()) return false;
    for (uint32_t i = 0; i < count; i++) {
      const uint8_t* q = &b[14 + headerSize + 4 * i];
      palette.push_back(Rgb{q[2], q[1], q[0]});
    }
  }
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes and take 16.
  size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
  // Testing offBits first keeps the subtraction from wrapping. After this check the rows can be
  // read without a bounds test for each pixel.
  if (offBits > b.size() || stride * rows > b.size() - offBits) return false;
  raster.width = width;
  raster.height = int(rows);
  // Starting at 255 makes the picture opaque, since the loop writes only red, green and blue; the
  // fourth byte of a 32-bit pixel is not used.
  raster.rgba.assign(size_t(width) * rows * 4, 255);
  for (long long y = 0; y < rows; y++) {
    const uint8_t* row = &b[offBits + stride * size_t(topDown ? y : rows - 1 - y)];
    uint8_t* out = &raster.rgba[size_t(y) * width * 4];
    for (int x = 0; x < width; x++, out += 4) {
      if (bits <= 8) {
        // The leftmost pixel sits in the highest bits: at 4 bits, a byte of 0xA3 gives index 10
        // and then 3.
        unsigned index = bits == 8 ? row[x] : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                                        : (row[x / 8] >> (7 - x % 8)) & 1;
        // A palette may be shorter than the bit count allows, so an index can point past its end.
        if (index >= palette.size()) return false;
        out[0] = palette[index].r, out[1] = palette[index].g, out[2] = palette[index].b;
      } else {
        const uint8_t* q = row + size_t(x) * (bits / 8);
        out[0] = q[2], out[1] = q[1], out[2] = q[0];
      }
    }
  }
  return true;
}

// Leaves cr moved and scaled, so anything drawn on it afterwards would be placed by the picture's
// fit.
void DrawRaster(cairo_t* cr, const Raster& raster) {
  cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, raster.width, raster.height);
  cairo_surface_flush(source);
  unsigned char* data = cairo_image_surface_get_data(source);
  int stride = cairo_image_surface_get_stride(source);
  for (int y = 0; y < raster.height; y++)
    for (int x = 0; x < raster.width; x++) {
      const uint8_t* p = &raster.rgba[(size_t(y) * raster.width + x) * 4];
      unsigned a = p[3];
      // Cairo wants colours already multiplied by alpha, in one native-endian 32-bit word, hence
      // the memcpy of a whole integer. Full red at alpha 128 becomes 0x80800000.
      uint32_t argb = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
      memcpy(data + size_t(y) * stride + 4 * x, &argb, 4);
    }
  cairo_surface_mark_dirty(source);
  double x, y, scale;
  FitDrawing(raster.width, raster.height, x, y, scale);
  // Moving before scaling keeps x and y in page pixels.
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, source, 0, 0);
  // The filter belongs to the source pattern, so it can only be set once the surface has become
  // the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_surface_destroy(source);
}

bool DrawSvg(cairo_t* cr, const std::string& path, std::string& error) {
  GError* failure = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &failure);
  if (!handle) {
    error = std::string("broken SVG file: ") + (failure ? failure->message : "unreadable");
    if (failure) g_error_free(failure);
    return false;
  }
  RsvgRectangle viewport = {0, 0, PAGE_WIDTH, PAGE_HEIGHT};
  double w = 0, h = 0;
  // A drawing without a usable size in pixels keeps the whole page as its viewport. Otherwise it
  // is fitted as a bitmap would be, but rendered straight at the final size.
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) {
    double scale;
    FitDrawing(w, h, viewport.x, viewport.y, scale);
    viewport.width = w * scale;
    viewport.height = h * scale;
  }
  bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure);
  if (!drawn) {
    error = std::string("cannot draw the SVG file: ") + (failure ? failure->message : "unknown error");
    if (failure) g_error_free(failure);
  }
  g_object_unref(handle);
  return drawn;
}

}  // namespace

// The first bytes decide which reader is used, and the reader then opens the file again by its
// path. page is filled only on success.
bool ReadDrawing(const std::string& path, GreyPage& page, std::string& error) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open " + path + ": " + strerror(errno);
    return false;
  }
  std::vector<uint8_t> head(DRAWING_HEAD_BYTES);
  // A file shorter than the head leaves just the bytes really read, so the kind is not judged from
  // padding.
  head.resize(fread(head.data(), 1, head.size(), f));
  fclose(f);
  DrawingKind kind = KindOfDrawing(head.data(), head.size(), path, error);
  if (kind == DRAWING_UNKNOWN) return false;
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_RGB24, PAGE_WIDTH, PAGE_HEIGHT);
  cairo_t* cr = cairo_create(canvas);
  // The canvas starts out black; white paper has to be laid first so that transparent parts of a
  // drawing do not turn into ink.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  bool drawn;
  if (kind == DRAWING_SVG) {
    drawn = DrawSvg(cr, path, error);
  } else {
    Raster raster;
    drawn = kind == DRAWING_PNG ? ReadPng(path, raster, error) : ReadBmpPicture(path, raster, error);
    if (drawn) DrawRaster(cr, raster);
  }
  cairo_destroy(cr);
  // Cairo may hold drawing back, so the surface is flushed before its memory is read.
  cairo_surface_flush(canvas);
  if (drawn) {
    const unsigned char* data = cairo_image_surface_get_data(canvas);
    int stride = cairo_image_surface_get_stride(canvas);
    page.grey.resize(size_t(PAGE_WIDTH) * PAGE_HEIGHT);
    for (int y = 0; y < PAGE_HEIGHT; y++)
      for (int x = 0; x < PAGE_WIDTH; x++) {
        uint32_t p;
        // Each pixel is a 32-bit word whose top byte is unused. Rows are found by stride, which
        // need not equal four times the width.
        memcpy(&p, data + size_t(y) * stride + 4 * x, 4);
        unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        page.grey[size_t(y) * PAGE_WIDTH + x] = GreyLevel(r, g, b);
      }
  }
  cairo_surface_destroy(canvas);
  return drawn;
}
