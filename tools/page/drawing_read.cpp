// Reading a drawing (PNG through libpng, SVG through librsvg and cairo, uncompressed BMP) as a
// grey picture, then laid on the page.
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "asset_files.h"
#include "page_tool.h"

namespace {
const long long LARGEST_PIXELS = 1LL << 26;  // 64 megapixels: anything larger is refused

// Straight RGBA pixels, top row first.
struct Raster {
  // rgba holds width * height * 4 bytes, with no padding between rows.
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Reading has two stages: the first takes in the header, so the size can be refused before memory
// is set aside for the pixels; the second decodes them, converted by libpng to the format asked
// for.
bool ReadPng(const std::string& path, Raster& raster, std::string& error) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = std::string("broken PNG file: ") + image.message;
    return false;
  }
  // Widened before multiplying, as the product of two 32-bit sizes can overflow. A picture of
  // 8192x8192 is exactly at the limit and passes.
  if ((long long)image.width * image.height > LARGEST_PIXELS) {
    // Giving up between the two stages leaves libpng's reading state allocated, so it has to be
    // released here.
    png_image_free(&image);
    error = "the PNG picture is too large";
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the bytes per pixel from it.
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
  // Set in advance for the plain returns below. It stays set on success too, so error means
  // something only after a false result.
  error = "broken or unsupported BMP file";
  // 54 bytes are the file header of 14 and the smallest accepted info header of 40; with them
  // present, the fixed fields below can be read.
  if (!LoadBytes(path, b) || b.size() < 54) return false;
  uint32_t offBits = Get32(&b[10]), headerSize = Get32(&b[14]);
  int32_t width = int32_t(Get32(&b[18])), height = int32_t(Get32(&b[22]));
  unsigned bits = Get16(&b[28]);
  uint32_t compression = Get32(&b[30]), colours = Get32(&b[46]);
  if (headerSize < 40 || headerSize > b.size() - 14 || width <= 0 || height == 0 || height == INT32_MIN) return false;
  bool topDown = height < 0;
  // A negative height marks rows stored top first; the row count is its absolute value.
  long long rows = topDown ? -(long long)height : height;
  if ((long long)width * rows > LARGEST_PIXELS) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  if (compression != 0 && !(compression == 3 && bits == 32)) {
    error = "compressed BMP files are not supported";
    return false;
  }
  std::vector<Rgb> palette;
  if (bits <= 8) {
    // A count of 0 stands for the full palette of the depth, 16 entries at 4 bits. The table
    // starts after the header's stated size, which may be more than 40.
    uint32_t count = colours ? colours : 1u << bits;
    if (count > 256 || 14 + headerSize + 4ull * count > b.size()) return false;
    for (uint32_t i = 0; i < count; i++) {
      const uint8_t* q = &b[14 + headerSize + 4 * i];
      palette.push_back(Rgb{q[2], q[1], q[0]});
    }
  }
  // Stored rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes and take
  // 16.
  size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
  // offBits is compared first, so that the subtraction cannot wrap around.
  if (offBits > b.size() || stride * rows > b.size() - offBits) return false;
  raster.width = width;
  raster.height = int(rows);
  // Alpha is filled in here as opaque; the loop writes only the three colours, so the fourth byte
  // of a 32-bit pixel is not used.
  raster.rgba.assign(size_t(width) * rows * 4, 255);
  for (long long y = 0; y < rows; y++) {
    const uint8_t* row = &b[offBits + stride * size_t(topDown ? y : rows - 1 - y)];
    uint8_t* out = &raster.rgba[size_t(y) * width * 4];
    for (int x = 0; x < width; x++, out += 4) {
      if (bits <= 8) {
        // The leftmost pixel sits in the highest bits. At 4 bits x = 5 is the low half of byte 2;
        // at 1 bit x = 10 is byte 1 shifted right by 5.
        unsigned index = bits == 8 ? row[x] : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                                        : (row[x / 8] >> (7 - x % 8)) & 1;
        // The palette may be shorter than the depth allows, so a pixel can name an entry that is
        // not there; the whole file is then refused.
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

// The SVG drawn on white at the vector drawing scale (into scale), upright. It is read from its bytes
// with no base file, so librsvg loads nothing it names outside them (pictures, style sheets,
// included files); only data: URLs inside it are drawn.
bool DrawSvg(const std::string& path, bool turn, GreyPicture& picture, double& scale, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes)) {
    error = "cannot read " + path + ": " + strerror(errno);
    return false;
  }
  GError* failure = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &failure);
  if (!handle) {
    error = std::string("broken SVG file: ") + (failure ? failure->message : "unreadable");
    if (failure) g_error_free(failure);
    return false;
  }
  double w = 0, h = 0;
  // A document that gives no usable size in pixels is treated as being as large as the page.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) w = PAGE_WIDTH, h = PAGE_HEIGHT;
  scale = VectorDrawingScale(w, h, turn);
  // Rounded up to whole pixels, so that the canvas is not smaller than the scaled drawing: 200.4
  // becomes 201.
  RsvgRectangle viewport = {0, 0, std::ceil(w * scale), std::ceil(h * scale)};
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(viewport.width), int(viewport.height));
  cairo_t* cr = cairo_create(canvas);
  // A new cairo surface starts out black here, so paper is painted first for everything the SVG
  // leaves uncovered.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure);
  // No early return: the cairo and librsvg objects below are released after a failure as well.
  if (!drawn) {
    error = std::string("cannot draw the SVG file: ") + (failure ? failure->message : "unknown error");
    if (failure) g_error_free(failure);
  }
  cairo_destroy(cr);
  g_object_unref(handle);
  // cairo requires a flush before the pixels are read directly from the surface's memory.
  cairo_surface_flush(canvas);
  if (drawn) {
    const unsigned char* data = cairo_image_surface_get_data(canvas);
    int stride = cairo_image_surface_get_stride(canvas);
    picture.width = cairo_image_surface_get_width(canvas);
    picture.height = cairo_image_surface_get_height(canvas);
    picture.grey.resize(size_t(picture.width) * picture.height);
    for (int y = 0; y < picture.height; y++)
      for (int x = 0; x < picture.width; x++) {
        uint32_t p;
        // Each pixel is a 32-bit word in the machine's own byte order, with red in bits 16 to 23,
        // so it is read as a word and not byte by byte.
        memcpy(&p, data + size_t(y) * stride + 4 * x, 4);
        picture.grey[size_t(y) * picture.width + x] = GreyLevel((p >> 16) & 255, (p >> 8) & 255, p & 255);
      }
  }
  cairo_surface_destroy(canvas);
  return drawn;
}

}  // namespace

// Looks at the start of the file to choose a reader, which then opens the file again by its path.
// All kinds end as an upright grey picture, and PlaceDrawing alone does the turning; DrawSvg needs
// turn only to choose its scale.
bool ReadDrawing(const std::string& path, bool turn, GreyPage& page, std::string& error) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open " + path + ": " + strerror(errno);
    return false;
  }
  std::vector<uint8_t> head(DRAWING_HEAD_BYTES);
  // Cut to the bytes really read, as the file may be shorter than the head.
  head.resize(fread(head.data(), 1, head.size(), f));
  fclose(f);
  DrawingKind kind = KindOfDrawing(head.data(), head.size(), path, error);
  if (kind == DRAWING_UNKNOWN) return false;
  GreyPicture picture;
  double drawnScale = 1;  // drawing pixels per unit of the file
  if (kind == DRAWING_SVG) {
    if (!DrawSvg(path, turn, picture, drawnScale, error)) return false;
  } else {
    Raster raster;
    if (!(kind == DRAWING_PNG ? ReadPng(path, raster, error) : ReadBmpPicture(path, raster, error))) return false;
    picture = GreyOfRgba(raster.rgba.data(), raster.width, raster.height);
  }
  page = PlaceDrawing(picture, turn);
  // Makes the reported scale count from the file's own units: an SVG drawn at 3 and placed at 0.5
  // gives 1.5. For PNG and BMP the factor is 1.
  page.placed.scale *= drawnScale;
  return true;
}
