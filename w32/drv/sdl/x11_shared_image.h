// On X11, the window's pixels in an image of shared memory that the X server copies from while
// the program goes on: a put does not wait for the server to have drawn it; the next access to
// the pixels does (by then the server is long done). Elsewhere, or where the server cannot share
// memory with the program (remote display) or its pixels are not 32-bit xRGB, there is none and
// the driver draws through SDL's window surface instead.
#pragma once

#include <SDL.h>
#include <stdint.h>

// Binds to the SDL window; false when there is no usable shared image for it.
bool x11_image_open(SDL_Window* window);
void x11_image_close();
// The pixels of a w x h image (stride in pixels), once the server has taken the last put; a
// new image is black. nullptr when none can be made.
uint32_t* x11_image_pixels(int w, int h, int* stride);
// Hands the rectangle to the server, without waiting for it to be drawn.
void x11_image_put(const SDL_Rect& rect);
