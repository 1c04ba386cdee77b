// One page raster as a one-page PDF (cairo): into memory for a print server, or into a file.
#include <cairo-pdf.h>
#include <cairo.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "drv/print.h"
#include "drv/print_pdf.h"

namespace {

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo takes any status but success as a failed stream, so a block must go out whole: write may
// take only part of it, and the loop goes on with the rest.
cairo_status_t write_fd(void* closure, const unsigned char* data, unsigned int length) {
  int fd = *static_cast<int*>(closure);
  while (length) {
    ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
    data += n;
    length -= (unsigned)n;
  }
  return CAIRO_STATUS_SUCCESS;
}

// The sheet in points with the raster placed on its printable area, pixel for pixel.
bool render(const DrvPage* page, const char* title, cairo_write_func_t write, void* closure) {
  const DrvPaper& paper = page->paper;
  // A point is 1/72 inch: at 300 dpi a pixel is 0.24 points, and 2480 pixels make a sheet 595.2
  // points wide.
  double sx = 72.0 / paper.dpi_x, sy = 72.0 / paper.dpi_y;
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(write, closure, paper.width * sx, paper.height * sy);
  if (title) cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, title);
  // Cairo uses the caller's pixels in place, so they must stay valid until the surface is done. It
  // wants the stride in bytes, hence the 4.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(page->pixels)), CAIRO_FORMAT_RGB24,
      paper.printable_width, paper.printable_height, page->stride * 4);
  cairo_t* cr = cairo_create(pdf);
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, image, paper.printable_x, paper.printable_y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  // Finishing sends the rest of the document through write, so closure must still be alive here,
  // and the status tells of a failed write only afterwards.
  cairo_surface_finish(pdf);
  bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(pdf);
  return ok;
}

}  // namespace

bool drv_page_pdf(const DrvPage* page, const char* title, std::string* bytes) {
  bytes->clear();
  return render(page, title, append_bytes, bytes);
}

namespace {
// Into a new file only (O_EXCL keeps whatever is there): 1 written, 0 the name is taken, -1 failed.
int write_new_file(const std::string& path, const char* title, const DrvPage* page) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? 0 : -1;
  bool ok = render(page, title, write_fd, &fd);
  ok = (fsync(fd) == 0) && ok;
  ok = (close(fd) == 0) && ok;
  if (!ok) unlink(path.c_str());
  return ok ? 1 : -1;
}
}  // namespace

bool drv_write_pdf_file(const char* folder, const char* stem, const char* title, const DrvPage* page,
                        std::string* path) {
  // The next number whose file does not exist yet.
  for (int n = 1; n < 100000; n++) {
    std::string candidate = std::string(folder) + "/" + stem + " " + std::to_string(n) + ".pdf";
    int written = write_new_file(candidate, title, page);
    if (written < 0) return false;
    if (written == 0) continue;
    *path = candidate;
    return true;
  }
  return false;
}

bool drv_write_pdf_new_file(const char* path, const char* title, const DrvPage* page) {
  return write_new_file(path, title, page) == 1;
}
