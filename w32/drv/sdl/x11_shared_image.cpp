/*
 * Shows window pixels through one XImage in a System V shared memory segment that the X server
 * attaches too, so a put sends a short request instead of the pixels. After x11_image_open
 * succeeds, x11_image_pixels hands out the buffer, made anew when the window size changes, and
 * x11_image_put has the server copy a rectangle of it. g_put_pending ties the two together: the
 * buffer is handed out again only after the server has finished the last copy. While g_display is
 * null there is no shared image, and x11_image_pixels returns null.
 */
#include "drv/sdl/x11_shared_image.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {
Display* g_display = nullptr;  // SDL's connection
Window g_xwindow = 0;
Visual* g_visual = nullptr;
int g_depth = 0;
GC g_gc = nullptr;
XImage* g_image = nullptr;
XShmSegmentInfo g_segment;
bool g_put_pending = false;
bool g_attach_failed = false;

int note_attach_failure(Display*, XErrorEvent*) {
  g_attach_failed = true;
  return 0;
}

void wait_for_put() {
  if (!g_put_pending) return;
  // The reply to this round trip comes after the server has handled the put, so it no longer reads
  // the segment.
  XSync(g_display, False);
  g_put_pending = false;
}

void free_image() {
  if (!g_image) return;
  wait_for_put();
  XShmDetach(g_display, &g_segment);
  XSync(g_display, False);
  g_image->data = nullptr;  // the segment is not the image's to free
  XDestroyImage(g_image);
  shmdt(g_segment.shmaddr);
  g_image = nullptr;
}

// An image of w x h in a new segment, attached by the server; false on any failure (a remote
// server refuses the attach).
bool make_image(int w, int h) {
  XImage* image = XShmCreateImage(g_display, g_visual, g_depth, ZPixmap, nullptr, &g_segment, w, h);
  if (!image) return false;
  // Callers write 0x00RRGGBB words in host byte order, so an image of another layout is turned
  // down by way of shmid -1.
  bool xrgb = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
              image->blue_mask == 0xff && image->byte_order == (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst);
  // 800x600 at 3200 bytes a line takes 1920000 bytes.
  size_t size = (size_t)image->bytes_per_line * h;
  g_segment.shmid = xrgb ? shmget(IPC_PRIVATE, size, IPC_CREAT | 0600) : -1;
  if (g_segment.shmid < 0) {
    XDestroyImage(image);
    return false;
  }
  g_segment.shmaddr = (char*)shmat(g_segment.shmid, nullptr, 0);
  if (g_segment.shmaddr == (char*)-1) {
    shmctl(g_segment.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return false;
  }
  image->data = g_segment.shmaddr;
  g_segment.readOnly = False;
  g_attach_failed = false;
  // Errors of earlier requests reach the old handler here and are not taken for a failed attach.
  XSync(g_display, False);
  XErrorHandler previous = XSetErrorHandler(note_attach_failure);
  Status attached = XShmAttach(g_display, &g_segment);
  // XShmAttach only queues its request; a refusal arrives with this round trip, while
  // note_attach_failure is still in place.
  XSync(g_display, False);
  XSetErrorHandler(previous);
  shmctl(g_segment.shmid, IPC_RMID, nullptr);  // gone once both sides have let go of it
  if (!attached || g_attach_failed) {
    image->data = nullptr;
    XDestroyImage(image);
    shmdt(g_segment.shmaddr);
    return false;
  }
  memset(image->data, 0, size);
  g_image = image;
  return true;
}
}  // namespace

bool x11_image_open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  if (!XShmQueryExtension(info.info.x11.display)) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  g_display = info.info.x11.display;
  g_xwindow = info.info.x11.window;
  g_visual = attributes.visual;
  g_depth = attributes.depth;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (!make_image(w, h)) {
    g_display = nullptr;
    return false;
  }
  g_gc = XCreateGC(g_display, g_xwindow, 0, nullptr);
  return true;
}

void x11_image_close() {
  if (!g_display) return;
  free_image();
  XFreeGC(g_display, g_gc);
  g_gc = nullptr;
  g_display = nullptr;
}

uint32_t* x11_image_pixels(int w, int h, int* stride) {
  if (!g_display) return nullptr;
  if (g_image && (g_image->width != w || g_image->height != h)) free_image();
  if (!g_image && !make_image(w, h)) {
    x11_image_close();  // SDL's window surface from now on
    return nullptr;
  }
  wait_for_put();
  *stride = g_image->bytes_per_line / 4;
  return (uint32_t*)g_image->data;
}

void x11_image_put(const SDL_Rect& rect) {
  if (!g_image) return;
  // The last argument asks for no completion event; wait_for_put syncs instead.
  XShmPutImage(g_display, g_xwindow, g_gc, g_image, rect.x, rect.y, rect.x, rect.y, rect.w, rect.h, False);
  XFlush(g_display);
  g_put_pending = true;
}
