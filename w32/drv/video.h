// The video and input side of a driver: one 800x600 picture that the subset composes, the
// pointer and keyboard events of the window that shows it, cursors and message boxes.
#pragma once

#include <stdint.h>

enum {
  DRV_SCREEN_WIDTH = 800,
  DRV_SCREEN_HEIGHT = 600,
};

enum DrvEventType {
  DRV_EVENT_MOUSE_MOVE = 1,  // x, y in picture pixels
  DRV_EVENT_MOUSE_DOWN,      // x, y, button (1 left, 2 middle, 3 right)
  DRV_EVENT_MOUSE_UP,
  DRV_EVENT_KEY_DOWN,        // vk (virtual-key code), ch (typed character or 0), alt
  DRV_EVENT_KEY_UP,
  DRV_EVENT_CLOSE,           // the window manager asks the window to close
  DRV_EVENT_FOCUS_GAINED,    // the program's window became the active one
  DRV_EVENT_FOCUS_LOST,
};

struct DrvEvent {
  DrvEventType type;
  int x, y;
  int button;
  int vk;
  int ch;
  int alt;
};

enum DrvSystemCursor {
  DRV_CURSOR_NONE = 0,  // no cursor shown
  DRV_CURSOR_ARROW,
  DRV_CURSOR_WAIT,
  DRV_CURSOR_IMAGE,     // a cursor made from a resource image
};

// A cursor the driver shows. image is width x height 0xAARRGGBB pixels (alpha 0 or 255).
struct DrvCursor {
  DrvSystemCursor kind;
  const char* name;  // the resource name of an image cursor, else the system name
  int width, height;
  int hot_x, hot_y;
  const uint32_t* image;
};

struct DrvVideo {
  // true: PeekMessageA may poll at every call; else it polls once a millisecond (poll is costly).
  bool poll_is_cheap;
  // Opens the window (hidden); false when there is no display.
  bool (*open)();
  void (*close)();
  void (*show)(bool visible);
  // true: the window covers the whole screen and the picture is scaled into it.
  void (*set_fullscreen)(bool fullscreen);
  bool (*is_minimized)();
  void (*raise)();
  // Shows the picture: pixels are 0x00RRGGBB, stride in pixels; dirty is x, y, w, h in picture pixels.
  // The whole picture stays at pixels until the next present or close: the driver may read it again
  // to redraw its window.
  void (*present)(const uint32_t* pixels, int stride, int x, int y, int w, int h);
  // Milliseconds for the message queue (timers, message times, refresh pacing): cheap, read all the
  // time, without side effects. The null driver gives its driven clock.
  uint32_t (*time_ms)();
  // Milliseconds between two refreshes of the display.
  uint32_t (*refresh_ms)();
  // The next pending event; false when none is waiting.
  bool (*poll)(DrvEvent* event);
  // Blocks until an event may be waiting, wake() is called or timeout_ms pass (~0u: no timeout).
  // Returns false when it cannot wait at all (headless run with nothing left to happen).
  bool (*wait)(uint32_t timeout_ms);
  void (*wake)();  // any thread
  void (*set_cursor)(const DrvCursor* cursor);
  // A modal box with the buttons of style (MB_* values); returns the ID* of the button chosen.
  int (*message_box)(const char* text, const char* caption, unsigned style);
  void (*beep)();
  // The title the desktop shows for the program's window (the main window's text).
  void (*set_title)(const char* title);
};
