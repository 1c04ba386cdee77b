/* Preloaded into the native program (LD_PRELOAD) by measure_program.py: writes one line per
 * texture update and per present to the file named by TINTAMO_PRESENT_LOG, with the wall-clock
 * time, so that a measurement can tell when a frame reached the display and what it showed.
 *   U <ns> <w> <h>     SDL_UpdateTexture of a w x h area
 *   P <ns> <hash>      SDL_RenderPresent; hash of the rendered picture (a sample of its pixels) */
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

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
  static int (*real)(SDL_Texture*, const SDL_Rect*, const void*, int);
  if (!real) real = (int (*)(SDL_Texture*, const SDL_Rect*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateTexture");
  int result = real(texture, rect, pixels, pitch);
  FILE* file = log_file();
  if (file) {
    fprintf(file, "U %lld %d %d\n", now_ns(), rect ? rect->w : -1, rect ? rect->h : -1);
    fflush(file);
  }
  return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  static uint32_t* pixels;
  static size_t capacity;
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  FILE* file = log_file();
  uint64_t hash = 1469598103934665603ULL;
  int w = 0, h = 0;
  if (file && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
    /* Without a rectangle SDL reads the picture's viewport, in output pixels. */
    size_t need = (size_t)w * h;
    if (need > capacity) {
      free(pixels);
      pixels = calloc(need, sizeof(uint32_t));
      capacity = pixels ? need : 0;
    }
    if (pixels && SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_ARGB8888, pixels, w * 4) == 0) {
      for (size_t i = 0; i < need; i += 3) hash = (hash ^ pixels[i]) * 1099511628211ULL;
    }
  }
  real(renderer);
  if (file) {
    fprintf(file, "P %lld %016llx\n", now_ns(), (unsigned long long)hash);
    fflush(file);
  }
}
