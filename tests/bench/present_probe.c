/* Preloaded into the native program (LD_PRELOAD) by measure_program.py: writes two lines per
 * update of the window's surface to the file named by TINTAMO_PRESENT_LOG, with the wall-clock
 * time, so that a measurement can tell when a frame reached the display and what it showed.
 *   U <ns> <w> <h>     SDL_UpdateWindowSurfaceRects of a w x h area of the window (the bounds of
 *                      its rectangles), before it goes to the display
 *   P <ns> <hash>      after it went; hash of the whole window surface (a sample of its pixels) */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* log_file(void) {
  static FILE* file;
  static int opened;
  if (!opened) {
    const char* path = getenv("TINTAMO_PRESENT_LOG");
    file = path ? fopen(path, "w") : NULL;
    opened = 1;
  }
  return file;
}

static long long now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

/* Every third pixel of the surface, row by row, whatever its pitch. */
static uint64_t surface_hash(SDL_Surface* surface) {
  uint64_t hash = 1469598103934665603ULL;
  if (!surface || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return hash;
  size_t count = (size_t)surface->w * surface->h;
  for (size_t i = 0; i < count; i += 3) {
    const uint32_t* row = (const uint32_t*)((const uint8_t*)surface->pixels + (i / surface->w) * surface->pitch);
    hash = (hash ^ row[i % surface->w]) * 1099511628211ULL;
  }
  SDL_UnlockSurface(surface);
  return hash;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  FILE* file = log_file();
  if (!file) return real(window, rects, numrects);
  SDL_Rect bounds = {0, 0, 0, 0};
  if (numrects > 0) bounds = rects[0];
  for (int i = 1; i < numrects; i++) SDL_UnionRect(&bounds, &rects[i], &bounds);
  fprintf(file, "U %lld %d %d\n", now_ns(), bounds.w, bounds.h);
  uint64_t hash = surface_hash(SDL_GetWindowSurface(window));
  int result = real(window, rects, numrects);
  fprintf(file, "P %lld %016llx\n", now_ns(), (unsigned long long)hash);
  fflush(file);
  return result;
}
