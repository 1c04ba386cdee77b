/* Preloaded into the native program (LD_PRELOAD) by measure_program.py: writes two lines per
 * update of the window to the file named by TINTAMO_PRESENT_LOG, with the wall-clock time, so
 * that a measurement can tell when a frame reached the display and what it showed. The driver
 * updates the window by XShmPutImage of its X11 shared image, or else by
 * SDL_UpdateWindowSurfaceRects of SDL's window surface.
 *   U <ns> <w> <h>     a w x h area of the window (the bounds of its rectangles) is updated
 *   P <ns> <hash>      it went to the display; hash of the whole window (a sample of its pixels)
 * and one line for each step of the start that a library call shows, so that the start-up can
 * be told apart:
 *   C <ns> <ns> <what> a call began and ended: main (the begin is the probe's load, once every
 *                      library is in; the end the entry to main), video (SDL's video and the
 *                      window), font (fontconfig, FreeType faces), audio (SDL's audio device),
 *                      load (dlopen of a library) */
#define _GNU_SOURCE
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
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

/* Every third pixel of a w x h picture, row by row, whatever its pitch (in bytes). */
static uint64_t pixels_hash(const void* pixels, int w, int h, int pitch) {
  uint64_t hash = 1469598103934665603ULL;
  size_t count = (size_t)w * h;
  for (size_t i = 0; i < count; i += 3) {
    const uint32_t* row = (const uint32_t*)((const uint8_t*)pixels + (i / w) * pitch);
    hash = (hash ^ row[i % w]) * 1099511628211ULL;
  }
  return hash;
}

static long long g_loaded_ns;

__attribute__((constructor)) static void probe_loaded(void) { g_loaded_ns = now_ns(); }

static void log_call(long long begin, const char* what) {
  FILE* file = log_file();
  if (!file) return;
  fprintf(file, "C %lld %lld %s\n", begin, now_ns(), what);
  fflush(file);
}

#define REAL(name) \
  static __typeof__(name)* real; \
  if (!real) real = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

typedef int (*MainFn)(int, char**, char**);
int __libc_start_main(MainFn main_fn, int argc, char** argv, void (*init)(void), void (*fini)(void),
                      void (*rtld_fini)(void), void* stack_end) {
  typedef int (*Start)(MainFn, int, char**, void (*)(void), void (*)(void), void (*)(void), void*);
  Start real = (Start)dlsym(RTLD_NEXT, "__libc_start_main");
  log_call(g_loaded_ns, "main");
  return real(main_fn, argc, argv, init, fini, rtld_fini, stack_end);
}

int SDL_InitSubSystem(Uint32 flags) {
  REAL(SDL_InitSubSystem);
  long long begin = now_ns();
  int result = real(flags);
  log_call(begin, flags & SDL_INIT_VIDEO ? "video" : flags & SDL_INIT_AUDIO ? "audio" : "sdl");
  return result;
}

int SDL_Init(Uint32 flags) {
  REAL(SDL_Init);
  long long begin = now_ns();
  int result = real(flags);
  log_call(begin, flags & SDL_INIT_VIDEO ? "video" : "sdl");
  return result;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  REAL(SDL_CreateWindow);
  long long begin = now_ns();
  SDL_Window* result = real(title, x, y, w, h, flags);
  log_call(begin, "video");
  return result;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
  REAL(SDL_OpenAudioDevice);
  long long begin = now_ns();
  SDL_AudioDeviceID result = real(device, iscapture, desired, obtained, allowed_changes);
  log_call(begin, "audio");
  return result;
}

FcBool FcInit(void) {
  REAL(FcInit);
  long long begin = now_ns();
  FcBool result = real();
  log_call(begin, "font");
  return result;
}

FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* outcome) {
  REAL(FcFontMatch);
  long long begin = now_ns();
  FcPattern* result = real(config, pattern, outcome);
  log_call(begin, "font");
  return result;
}

FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
  REAL(FT_New_Face);
  long long begin = now_ns();
  FT_Error result = real(library, path, index, face);
  log_call(begin, "font");
  return result;
}

FT_Error FT_New_Memory_Face(FT_Library library, const FT_Byte* base, FT_Long size, FT_Long index, FT_Face* face) {
  REAL(FT_New_Memory_Face);
  long long begin = now_ns();
  FT_Error result = real(library, base, size, index, face);
  log_call(begin, "font");
  return result;
}

void* dlopen(const char* name, int mode) {
  REAL(dlopen);
  long long begin = now_ns();
  void* result = real(name, mode);
  if (name) log_call(begin, "load");
  return result;
}

static void log_update(FILE* file, int w, int h) {
  fprintf(file, "U %lld %d %d\n", now_ns(), w, h);
}

static void log_present(FILE* file, uint64_t hash) {
  fprintf(file, "P %lld %016llx\n", now_ns(), (unsigned long long)hash);
  fflush(file);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  FILE* file = log_file();
  SDL_Surface* surface = file ? SDL_GetWindowSurface(window) : NULL;
  if (!surface || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) {
    return real(window, rects, numrects);
  }
  SDL_Rect bounds = {0, 0, 0, 0};
  if (numrects > 0) bounds = rects[0];
  for (int i = 1; i < numrects; i++) SDL_UnionRect(&bounds, &rects[i], &bounds);
  log_update(file, bounds.w, bounds.h);
  uint64_t hash = pixels_hash(surface->pixels, surface->w, surface->h, surface->pitch);
  SDL_UnlockSurface(surface);
  int result = real(window, rects, numrects);
  log_present(file, hash);
  return result;
}

Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x, int src_y, int dst_x,
                  int dst_y, unsigned int w, unsigned int h, Bool send_event) {
  typedef Bool (*Put)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, Bool);
  static Put real;
  if (!real) real = (Put)dlsym(RTLD_NEXT, "XShmPutImage");
  FILE* file = log_file();
  if (!file || image->bits_per_pixel != 32) {
    return real(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, w, h, send_event);
  }
  log_update(file, (int)w, (int)h);
  uint64_t hash = pixels_hash(image->data, image->width, image->height, image->bytes_per_line);
  Bool result = real(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, w, h, send_event);
  log_present(file, hash);
  return result;
}
