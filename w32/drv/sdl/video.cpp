// The SDL2 video driver: one window showing the 800x600 picture (scaled and letterboxed when it
// covers the screen), its input, cursors and message boxes.
#include <SDL.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <map>
#include <string>

#include "drv/sdl/picture_scale.h"
#include "drv/sdl/touch.h"
#include "drv/sdl/x11_connection.h"
#include "drv/sdl/x11_shared_image.h"
#include "drv/video.h"

namespace {
SDL_Window* g_window = nullptr;
Uint32 g_wake_event = (Uint32)-1;
std::map<std::string, SDL_Cursor*> g_cursors;
// The picture of the last present, which stays in place: whole redraws read it again.
const uint32_t* g_picture = nullptr;
int g_picture_stride = 0;
PictureFit g_fit;                  // where the picture lies in the window
int g_drawn_w = 0, g_drawn_h = 0;  // the window size of the last whole redraw
SDL_Surface* g_staging = nullptr;  // the window in 0x00RRGGBB when its own surface has another format
bool g_x11_image = false;          // the window's pixels are an X11 shared image
void (*g_display_ended)() = nullptr;
bool g_display_lost = false;       // the window's connection is gone: nothing of it is touched again

// Where the picture lies in a window of w x h.
const PictureFit& fit_into(int w, int h) {
  if (w != g_fit.window_w || h != g_fit.window_h) g_fit = fit_picture(DRV_SCREEN_WIDTH, DRV_SCREEN_HEIGHT, w, h);
  return g_fit;
}

const PictureFit& window_fit() {
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  return fit_into(w, h);
}

// The pixels to draw into: the window's surface itself when it is 32-bit xRGB, else a staging
// surface of that format that is converted into the window's at each update.
SDL_Surface* drawing_surface(SDL_Surface* window) {
  if (window->format->format == SDL_PIXELFORMAT_RGB888) return window;
  if (g_staging && (g_staging->w != window->w || g_staging->h != window->h)) {
    SDL_FreeSurface(g_staging);
    g_staging = nullptr;
  }
  if (!g_staging) g_staging = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888);
  return g_staging;
}

// The window's pixels, 0x00RRGGBB, between begin_drawing and end_drawing: the X11 shared image,
// else SDL's window surface (or its staging surface).
struct Canvas {
  uint32_t* pixels;
  int stride, w, h;
  SDL_Surface* window;  // nullptr: the X11 image
  SDL_Surface* target;
};

bool begin_drawing(Canvas* canvas) {
  *canvas = Canvas{};
  SDL_GetWindowSize(g_window, &canvas->w, &canvas->h);
  if (g_x11_image && (canvas->pixels = x11_image_pixels(canvas->w, canvas->h, &canvas->stride))) return true;
  canvas->window = SDL_GetWindowSurface(g_window);
  canvas->target = canvas->window ? drawing_surface(canvas->window) : nullptr;
  if (!canvas->target || (SDL_MUSTLOCK(canvas->target) && SDL_LockSurface(canvas->target) != 0)) return false;
  canvas->pixels = (uint32_t*)canvas->target->pixels;
  canvas->stride = canvas->target->pitch / 4;
  canvas->w = canvas->window->w;
  canvas->h = canvas->window->h;
  return true;
}

// Hands rect of the window (if any) to the display.
void end_drawing(const Canvas& canvas, SDL_Rect rect) {
  bool any = rect.w > 0 && rect.h > 0;
  if (!canvas.window) {
    if (any) x11_image_put(rect);
    return;
  }
  if (SDL_MUSTLOCK(canvas.target)) SDL_UnlockSurface(canvas.target);
  if (!any) return;
  if (canvas.target != canvas.window) {
    SDL_Rect to = rect;
    SDL_BlitSurface(canvas.target, &rect, canvas.window, &to);
  }
  SDL_UpdateWindowSurfaceRects(g_window, &rect, 1);
}

// Draws area of the picture into the window and hands just the window pixels that show it to the
// display. whole (or a window of another size than at the last whole redraw): the whole window,
// with its black bars.
void draw(ScaleRect area, bool whole) {
  Canvas canvas;
  if (!g_window || !begin_drawing(&canvas)) return;
  const PictureFit& fit = fit_into(canvas.w, canvas.h);
  ScaleRect shown = window_area(fit, area);
  if (whole || canvas.w != g_drawn_w || canvas.h != g_drawn_h) {
    for (int y = 0; y < canvas.h; y++) memset(canvas.pixels + (size_t)y * canvas.stride, 0, (size_t)canvas.w * 4);
    area = ScaleRect{0, 0, DRV_SCREEN_WIDTH, DRV_SCREEN_HEIGHT};
    shown = ScaleRect{0, 0, canvas.w, canvas.h};
    g_drawn_w = canvas.w;
    g_drawn_h = canvas.h;
  }
  if (g_picture) scale_area(fit, g_picture, g_picture_stride, area, canvas.pixels, canvas.stride);
  end_drawing(canvas, SDL_Rect{shown.x, shown.y, shown.w, shown.h});
}

void redraw() { draw(ScaleRect{0, 0, 0, 0}, true); }

// Every call finds no window from now on, so none of them goes to the display.
void display_lost() {
  g_display_lost = true;
  g_window = nullptr;
  g_x11_image = false;
  if (g_display_ended) g_display_ended();
}

bool open() {
  if (g_window || g_display_lost) return g_window != nullptr;
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Where there is no X11 shared image, SDL's window surface (X11 shared memory too), not an
  // OpenGL texture that a software GL would draw again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  touch_setup();
  // An X11 session: SDL's X11 driver at once, without trying the others first.
  if (!SDL_getenv("SDL_VIDEODRIVER") && SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "tintamo: no display: %s\n", SDL_GetError());
    return false;
  }
  // SDL falls back to drivers that show nothing; those count only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy")) && !(wanted && !strcmp(wanted, driver))) {
    fprintf(stderr, "tintamo: no display (set DISPLAY or WAYLAND_DISPLAY to the screen to use)\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  g_window = SDL_CreateWindow("Tintamo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DRV_SCREEN_WIDTH,
                              DRV_SCREEN_HEIGHT, SDL_WINDOW_HIDDEN);
  if (!g_window) {
    fprintf(stderr, "tintamo: cannot open the window: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  g_x11_image = x11_image_open(g_window);
  if (driver && !strcmp(driver, "x11")) x11_watch_connection(display_lost);
  g_wake_event = SDL_RegisterEvents(1);
  return true;
}

void close() {
  if (g_display_lost) return;
  for (auto& entry : g_cursors) SDL_FreeCursor(entry.second);
  g_cursors.clear();
  if (g_staging) SDL_FreeSurface(g_staging);
  x11_image_close();
  g_x11_image = false;
  if (g_window) SDL_DestroyWindow(g_window);
  g_staging = nullptr;
  g_window = nullptr;
  g_picture = nullptr;
  g_fit = PictureFit{};
  g_drawn_w = g_drawn_h = 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void show(bool visible) {
  if (!g_window) return;
  if (visible) {
    SDL_ShowWindow(g_window);
    SDL_RaiseWindow(g_window);
  } else {
    SDL_HideWindow(g_window);
  }
}

// Full screen is a borderless window over the whole display: it works with and without a
// window manager, mapped or not yet mapped.
void set_fullscreen(bool fullscreen) {
  if (!g_window) return;
  SDL_Rect bounds = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DRV_SCREEN_WIDTH, DRV_SCREEN_HEIGHT};
  int display = SDL_GetWindowDisplayIndex(g_window);
  if (fullscreen && SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
  SDL_SetWindowBordered(g_window, fullscreen ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowSize(g_window, bounds.w, bounds.h);
  SDL_SetWindowPosition(g_window, bounds.x, bounds.y);
  redraw();
}

bool is_minimized() { return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_MINIMIZED); }

void raise() {
  if (!g_window) return;
  SDL_RestoreWindow(g_window);
  SDL_RaiseWindow(g_window);
}

void present(const uint32_t* pixels, int stride, int x, int y, int w, int h) {
  g_picture = pixels;
  g_picture_stride = stride;
  draw(ScaleRect{x, y, w, h}, false);
}

// The coarse clock costs a few nanoseconds; its few milliseconds of grain are fine for timers.
uint32_t time_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

uint32_t refresh_ms() {
  SDL_DisplayMode mode;
  if (g_window && SDL_GetWindowDisplayMode(g_window, &mode) == 0 && mode.refresh_rate > 0) {
    return (uint32_t)(1000 / mode.refresh_rate);
  }
  return 16;
}

int virtual_key(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return DRV_KEY_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return DRV_KEY_RETURN;
    case SDLK_SPACE: return DRV_KEY_SPACE;
    case SDLK_PAGEUP: return DRV_KEY_PRIOR;
    case SDLK_PAGEDOWN: return DRV_KEY_NEXT;
    case SDLK_UP: return DRV_KEY_UP;
    case SDLK_DOWN: return DRV_KEY_DOWN;
    case SDLK_LEFT: return DRV_KEY_LEFT;
    case SDLK_RIGHT: return DRV_KEY_RIGHT;
    case SDLK_HOME: return DRV_KEY_HOME;
    case SDLK_END: return DRV_KEY_END;
    case SDLK_ESCAPE: return DRV_KEY_ESCAPE;
    case SDLK_TAB: return DRV_KEY_TAB;
    case SDLK_BACKSPACE: return DRV_KEY_BACK;
    case SDLK_DELETE: return DRV_KEY_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return DRV_KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return DRV_KEY_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return DRV_KEY_MENU;
  }
  return 0;
}

// The character a key types, as a US layout gives it.
int typed_char(SDL_Keycode key, Uint16 mod) {
  if (mod & KMOD_CTRL) return 0;
  bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
  if (key >= SDLK_a && key <= SDLK_z) return (upper ? 'A' : 'a') + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9 && !(mod & KMOD_SHIFT)) return '0' + (key - SDLK_0);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\r';
    case SDLK_SPACE: return ' ';
    case SDLK_TAB: return '\t';
    case SDLK_BACKSPACE: return 8;
    case SDLK_ESCAPE: return 27;
  }
  return 0;
}

bool translate(const SDL_Event& e, DrvEvent* out) {
  if (touch_translate(e, window_fit(), out)) return true;
  if (touch_made_mouse_event(e)) return false;
  *out = DrvEvent{};
  switch (e.type) {
    case SDL_QUIT:
      out->type = DRV_EVENT_CLOSE;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out->type = DRV_EVENT_CLOSE; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out->type = DRV_EVENT_FOCUS_GAINED; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out->type = DRV_EVENT_FOCUS_LOST; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          redraw();
          return false;
      }
      return false;
    case SDL_MOUSEMOTION:
      out->type = DRV_EVENT_MOUSE_MOVE;
      out->x = picture_x(window_fit(), e.motion.x);
      out->y = picture_y(window_fit(), e.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out->type = e.type == SDL_MOUSEBUTTONDOWN ? DRV_EVENT_MOUSE_DOWN : DRV_EVENT_MOUSE_UP;
      out->x = picture_x(window_fit(), e.button.x);
      out->y = picture_y(window_fit(), e.button.y);
      out->button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 3 : 2;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out->type = e.type == SDL_KEYDOWN ? DRV_EVENT_KEY_DOWN : DRV_EVENT_KEY_UP;
      out->vk = virtual_key(e.key.keysym.sym);
      out->ch = e.type == SDL_KEYDOWN ? typed_char(e.key.keysym.sym, e.key.keysym.mod) : 0;
      out->alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      return out->vk != 0;
  }
  return false;
}

bool poll(DrvEvent* event) {
  if (!g_window) return false;
  if (touch_pending(event)) return true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (translate(e, event)) return true;
  }
  return false;
}

bool wait(uint32_t timeout_ms) {
  // Signals and other copies' requests are looked at every quarter second at the latest.
  const uint32_t kLongest = 250;
  if (!g_window) {
    SDL_Delay(timeout_ms < kLongest ? timeout_ms : kLongest);
    return true;
  }
  SDL_WaitEventTimeout(nullptr, (int)(timeout_ms < kLongest ? timeout_ms : kLongest));
  return true;
}

void wake() {
  if (g_wake_event == (Uint32)-1) return;
  SDL_Event e = {};
  e.type = g_wake_event;
  SDL_PushEvent(&e);
}

void set_cursor(const DrvCursor* cursor) {
  if (!g_window) return;
  if (cursor->kind == DRV_CURSOR_NONE) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  std::string key = cursor->name ? cursor->name : "";
  SDL_Cursor*& shown = g_cursors[key];
  if (!shown) {
    if (cursor->kind == DRV_CURSOR_IMAGE && cursor->image) {
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom((void*)cursor->image, cursor->width, cursor->height,
                                                                32, cursor->width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (surface) {
        shown = SDL_CreateColorCursor(surface, cursor->hot_x, cursor->hot_y);
        SDL_FreeSurface(surface);
      }
    } else {
      shown = SDL_CreateSystemCursor(cursor->kind == DRV_CURSOR_WAIT ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    }
  }
  if (shown) SDL_SetCursor(shown);
  SDL_ShowCursor(SDL_ENABLE);
}


// Every box is shown, by user32 in the program's window; with no window to show it in, the
// answer of a run in which nobody can choose.
int message_box(const DrvMessageBox* box) { return g_window ? 0 : box->unattended; }

void beep() {}

void set_title(const char* title) {
  if (g_window) SDL_SetWindowTitle(g_window, title);
}

void on_display_lost(void (*ended)()) { g_display_ended = ended; }
}  // namespace

extern constexpr DrvVideo sdl_video = [] {
  DrvVideo t{};
  t.poll_is_cheap = false;
  t.open = open;
  t.close = close;
  t.show = show;
  t.set_fullscreen = set_fullscreen;
  t.is_minimized = is_minimized;
  t.raise = raise;
  t.present = present;
  t.time_ms = time_ms;
  t.refresh_ms = refresh_ms;
  t.poll = poll;
  t.wait = wait;
  t.wake = wake;
  t.set_cursor = set_cursor;
  t.message_box = message_box;
  t.beep = beep;
  t.set_title = set_title;
  t.on_display_lost = on_display_lost;
  return t;
}();
