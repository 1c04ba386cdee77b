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
  DRV_EVENT_SUSPEND,         // the program may be stopped and never resumed: what must last is stored now
};

// The keys an event's vk names, by their Win32 virtual-key codes (user32 checks that they agree);
// letters and digits are their upper-case characters, F1..F12 are 0x70..0x7B.
enum DrvKey {
  DRV_KEY_BACK = 0x08,
  DRV_KEY_TAB = 0x09,
  DRV_KEY_RETURN = 0x0D,
  DRV_KEY_SHIFT = 0x10,
  DRV_KEY_CONTROL = 0x11,
  DRV_KEY_MENU = 0x12,
  DRV_KEY_ESCAPE = 0x1B,
  DRV_KEY_SPACE = 0x20,
  DRV_KEY_PRIOR = 0x21,
  DRV_KEY_NEXT = 0x22,
  DRV_KEY_END = 0x23,
  DRV_KEY_HOME = 0x24,
  DRV_KEY_LEFT = 0x25,
  DRV_KEY_UP = 0x26,
  DRV_KEY_RIGHT = 0x27,
  DRV_KEY_DOWN = 0x28,
  DRV_KEY_DELETE = 0x2E,
  DRV_KEY_F1 = 0x70,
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

// A message box as user32 is about to show it.
struct DrvMessageBox {
  const char* text;
  const char* caption;
  unsigned style;  // the caller's style word, kept for the record
  int unattended;  // the answer of a run in which nobody can choose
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
  // The answer of a box that nobody is to see (a headless or scripted run): a button's id; 0 when
  // the box is to be shown (user32 then runs it as a dialog in the program's window).
  int (*message_box)(const DrvMessageBox* box);
  void (*beep)();
  // The title the desktop shows for the program's window (the main window's text).
  void (*set_title)(const char* title);
  // ended() runs when the display goes away for good (the X server gone, the connection killed),
  // on the UI thread; the driver shows nothing more, and the process ends when ended() returns.
  void (*on_display_lost)(void (*ended)());
};
