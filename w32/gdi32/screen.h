// The 800x600 screen the windows are drawn into, and when it reaches the display.
//
// Drawing marks the changed area; screen_flush shows it. A large change (an animation frame of
// the page) waits for the display's next refresh, so that animations run at the refresh rate; small
// ones are shown at once when a refresh interval has passed since the last present, else they
// are coalesced into the next present (screen_flush from the message loop, or the drawing
// thread's next Sleep or tick-count poll that reaches the refresh point).
#pragma once

#include "gdi32/dc.h"

Surface screen_surface();
void screen_mark(const RECT& rect);
// Shows the marked area. paced: wait for the next refresh point when the last present is recent.
void screen_flush(bool paced);
// Presents what is pending when its refresh point has come; returns ms until it will, ~0u if none.
uint32_t screen_flush_due();
