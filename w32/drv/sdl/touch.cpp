#include "drv/sdl/touch.h"

namespace {
const SDL_FingerID NO_FINGER = -1;
SDL_FingerID g_finger = NO_FINGER;  // the finger that acts as the mouse, the first one down
bool g_press_pending = false;
DrvEvent g_press;

// SDL gives finger places as 0..1 across the window.
int window_pixel(float place, int size) { return (int)SDL_floorf(place * (float)size); }
}  // namespace

void touch_setup() { SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); }

bool touch_translate(const SDL_Event& e, const PictureFit& fit, DrvEvent* out) {
  if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP) return false;
  const SDL_TouchFingerEvent& f = e.tfinger;
  if (e.type == SDL_FINGERDOWN && g_finger == NO_FINGER) g_finger = f.fingerId;
  if (f.fingerId != g_finger) return false;  // a second finger does nothing
  *out = DrvEvent{};
  out->button = 1;
  out->x = picture_x(fit, window_pixel(f.x, fit.window_w));
  out->y = picture_y(fit, window_pixel(f.y, fit.window_h));
  switch (e.type) {
    case SDL_FINGERDOWN:
      // Moved there first, so the window under the finger sees the pointer arrive.
      out->type = DRV_EVENT_MOUSE_MOVE;
      g_press = *out;
      g_press.type = DRV_EVENT_MOUSE_DOWN;
      g_press_pending = true;
      break;
    case SDL_FINGERMOTION:
      out->type = DRV_EVENT_MOUSE_MOVE;
      break;
    default:
      out->type = DRV_EVENT_MOUSE_UP;
      g_finger = NO_FINGER;
      break;
  }
  return true;
}

bool touch_pending(DrvEvent* out) {
  if (!g_press_pending) return false;
  g_press_pending = false;
  *out = g_press;
  return true;
}

bool touch_made_mouse_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: return e.motion.which == SDL_TOUCH_MOUSEID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.which == SDL_TOUCH_MOUSEID;
  }
  return false;
}
