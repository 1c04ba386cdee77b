// The web driver's video: the picture on the page's canvas, the input the page collects,
// CSS cursors and the Fullscreen API.
#include <emscripten.h>
#include <string.h>

#include "drv/video.h"
#include "drv/web/host.h"

namespace {
EM_JS(int, host_open, (), { return WebHost.open() ? 1 : 0; });
EM_JS(void, host_show, (int visible), { WebHost.show(visible != 0); });
EM_JS(void, host_end, (), { WebHost.end(); });
EM_JS(void, host_set_fullscreen, (int on), { WebHost.setFullscreen(on != 0); });
EM_JS(void, host_present, (const uint32_t* pixels, int stride, int x, int y, int w, int h),
      { WebHost.present(pixels >> 2, stride, x, y, w, h); });
EM_JS(int, host_poll, (int* fields), { return WebHost.poll(fields >> 2) ? 1 : 0; });
EM_JS(void, host_wake, (), { WebHost.wake(); });
EM_JS(void, host_cursor, (int kind, const char* name, int w, int h, int hot_x, int hot_y, const uint32_t* image),
      { WebHost.setCursor(kind, name ? UTF8ToString(name) : "", w, h, hot_x, hot_y, image >> 2); });
EM_JS(void, host_set_title, (const char* title), { document.title = UTF8ToString(title); });

bool open() { return host_open() != 0; }
void close() { host_end(); }
void show(bool visible) { host_show(visible ? 1 : 0); }
void set_fullscreen(bool fullscreen) { host_set_fullscreen(fullscreen ? 1 : 0); }
bool is_minimized() { return false; }
void raise() {}

void present(const uint32_t* pixels, int stride, int x, int y, int w, int h) {
  host_present(pixels, stride, x, y, w, h);
  // An animation draws frame after frame without waiting for messages: the page shows each
  // frame only once the program lets it.
  web_host_breathe();
}

uint32_t time_ms() { return (uint32_t)(uint64_t)emscripten_get_now(); }
uint32_t refresh_ms() { return 16; }

bool poll(DrvEvent* event) {
  int fields[7];
  if (!host_poll(fields)) {
    web_host_breathe();
    return false;
  }
  *event = DrvEvent{(DrvEventType)fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
  return true;
}

bool wait(uint32_t timeout_ms) {
  // The page's own events come in while the program waits; a quarter second at the longest, as
  // on the desktop.
  const uint32_t kLongest = 250;
  web_host_wait(timeout_ms < kLongest ? timeout_ms : kLongest, true);
  return true;
}

void wake() { host_wake(); }

void set_cursor(const DrvCursor* cursor) {
  host_cursor(cursor->kind, cursor->name, cursor->width, cursor->height, cursor->hot_x, cursor->hot_y, cursor->image);
}

// Every box is shown, by user32 in the program's canvas.
int message_box(const DrvMessageBox*) { return 0; }

void beep() {}

void set_title(const char* title) { host_set_title(title); }

void on_display_lost(void (*)()) {}  // the page's canvas stays while the program runs
}  // namespace

void web_host_end() { host_end(); }

extern constexpr DrvVideo web_video = [] {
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
