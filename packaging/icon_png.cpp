// Renders the program icon as PNG files for the desktop's icon theme.
// Usage: icon_png OUTDIR SIZE... (writes OUTDIR/SIZExSIZE/tintamo.png)
#include <cairo.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "art.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  std::string out = argv[1];
  // The result is ignored because an existing directory also fails here; one that really cannot be
  // made shows up as a failed PNG write below.
  mkdir(out.c_str(), 0755);
  for (int i = 2; i < argc; i++) {
    int size = atoi(argv[i]);
    // atoi gives 0 for text that is not a number, so such an argument is refused here too; the
    // sizes before it are already written.
    if (size < 16 || size > 1024) {
      fprintf(stderr, "icon_png: bad size %s\n", argv[i]);
      return 2;
    }
    std::string dir = out + "/" + std::to_string(size) + "x" + std::to_string(size);
    mkdir(dir.c_str(), 0755);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    PaintIcon(cr, size);
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(surface, (dir + "/tintamo.png").c_str());
    cairo_surface_destroy(surface);
    // A surface that could not be created passes its error on to this status.
    if (status != CAIRO_STATUS_SUCCESS) {
      fprintf(stderr, "icon_png: cannot write %s/tintamo.png\n", dir.c_str());
      return 1;
    }
  }
  return 0;
}
