// Touch screens: a finger on the screen acts as the left mouse button at its place. SDL's own
// mouse events made from touches are switched off and dropped, so a tap is one click.
#pragma once

#include <SDL.h>

#include "drv/sdl/picture_scale.h"
#include "drv/video.h"

// Called before the video subsystem starts.
void touch_setup();
// true when e is a finger event that became a pointer event in out, at the picture pixel that fit
// shows under the finger.
bool touch_translate(const SDL_Event& e, const PictureFit& fit, DrvEvent* out);
// The second event of a touch-down (the press that follows the move to the finger's place).
bool touch_pending(DrvEvent* out);
// A mouse event that SDL made from a touch.
bool touch_made_mouse_event(const SDL_Event& e);
