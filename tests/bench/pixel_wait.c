/* Waits for one pixel of the screen to change, looking every half millisecond, so that a
 * measurement can time an animation by the pixel it reaches last without loading the X server.
 *   pixel_wait X Y TIMEOUT_MS
 * Prints "ready" once it has the pixel's first value, then "changed <ns>" (CLOCK_MONOTONIC) or
 * "timeout". */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static unsigned long pixel_at(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  unsigned long value = image ? XGetPixel(image, 0, 0) : 0;
  if (image) XDestroyImage(image);
  return value;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: pixel_wait X Y TIMEOUT_MS\n");
    return 2;
  }
  int x = atoi(argv[1]), y = atoi(argv[2]);
  long long deadline = now_ns() + atoll(argv[3]) * 1000000LL;
  Display* display = XOpenDisplay(NULL);
  if (!display) return 2;
  unsigned long first = pixel_at(display, x, y);
  printf("ready\n");
  fflush(stdout);
  while (now_ns() < deadline) {
    if (pixel_at(display, x, y) != first) {
      printf("changed %lld\n", now_ns());
      return 0;
    }
    usleep(500);
  }
  printf("timeout\n");
  return 1;
}
