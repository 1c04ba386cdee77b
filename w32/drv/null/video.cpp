// The headless video driver: the picture goes into a framebuffer, input comes from the test.
#include <string.h>

#include <deque>
#include <iterator>
#include <mutex>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_audio.h"
#include "drv/null/null_driver.h"
#include "drv/video.h"

namespace {
// Static zeroed storage: a program that never selects this driver keeps none of it in memory.
uint32_t g_frame[DRV_SCREEN_WIDTH * DRV_SCREEN_HEIGHT];
int g_presents = 0;
int g_raises = 0;
std::function<void()> g_present_hook;
std::function<void()> g_box_hook;
// Guards g_events alone. The framebuffer, hooks, boxes and counters are used without a lock.
std::mutex g_events_lock;
std::deque<DrvEvent> g_events;
NullIdleHook g_hook = nullptr;
void* g_hook_context = nullptr;
std::vector<NullMessageBox> g_boxes;
std::deque<int> g_answers;
bool g_show_boxes = false;
std::string g_cursor = "arrow";
bool g_fullscreen = false;
bool g_shown = false;
bool g_fail_open = false;
int g_beeps = 0;

void push(DrvEvent event) {
  std::lock_guard<std::mutex> lock(g_events_lock);
  g_events.push_back(event);
}

// Zeroes the whole event first, so fields the caller does not set read as 0. This relies on
// DrvEvent staying plain data.
DrvEvent event_of(DrvEventType type) {
  DrvEvent event;
  memset(&event, 0, sizeof event);
  event.type = type;
  return event;
}

void mouse(DrvEventType type, int x, int y, int button) {
  DrvEvent event = event_of(type);
  event.x = x;
  event.y = y;
  event.button = button;
  push(event);
}

bool open() { return !g_fail_open; }
// Only marks the window hidden; the framebuffer, queued events and counters keep their contents.
void close() { g_shown = false; }
void show(bool visible) { g_shown = visible; }
void set_fullscreen(bool fullscreen) { g_fullscreen = fullscreen; }
bool is_minimized() { return false; }
void raise() { ++g_raises; }

// Copies one changed rectangle. pixels points at the picture's origin, not the rectangle's, so
// both sides are offset by x and row: with stride 800, x 10 and y 2, both start at index 1610. The
// rectangle must lie inside the screen, as nothing is clipped here.
void present(const uint32_t* pixels, int stride, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row)
    memcpy(&g_frame[(size_t)row * DRV_SCREEN_WIDTH + x], pixels + (size_t)row * stride + x, w * sizeof(uint32_t));
  ++g_presents;
  // Runs after the copy and the count, so the hook sees the new picture and a null_present_count
  // that includes it.
  if (g_present_hook) g_present_hook();
}

// Peeks, so unlike the clock table's now_ms it does not move time on.
uint32_t time_ms() { return null_clock_peek(); }
uint32_t refresh_ms() { return 0; }

bool poll(DrvEvent* event) {
  std::lock_guard<std::mutex> lock(g_events_lock);
  if (g_events.empty()) return false;
  *event = g_events.front();
  g_events.pop_front();
  return true;
}

// Never blocks. The idle hook goes first, and if it did something the clock stays put. Otherwise a
// timeout of ~0u means there is nothing to wait for, and false reports that. Any other timeout
// passes at once on the driven clock: 40 moves it on 40 ms, calling due timers on this thread.
bool wait(uint32_t timeout_ms) {
  // g_events_lock is not held here, so the hook can inject input, which takes that lock.
  if (g_hook && g_hook(g_hook_context)) return true;
  if (timeout_ms == ~0u) return false;
  null_timer_advance(timeout_ms);  // the multimedia timers run while the program waits
  return true;
}

// Nothing to do, since wait never sleeps.
void wake() {}

void set_cursor(const DrvCursor* cursor) { g_cursor = cursor->name ? cursor->name : "none"; }


int message_box(const DrvMessageBox* box) {
  if (g_show_boxes) {
    // Recorded with answer 0 and returned at once; the box hook does not run and scripted answers
    // stay queued.
    g_boxes.push_back(NullMessageBox{box->text, box->caption, box->style, 0});
    return 0;
  }
  // Runs before the answer is taken, so the hook can still queue one for this very box. The box
  // joins g_boxes only afterwards.
  if (g_box_hook) g_box_hook();
  // The fallback the caller supplied, used only when no scripted answer is queued.
  int answer = box->unattended;
  if (!g_answers.empty()) {
    answer = g_answers.front();
    g_answers.pop_front();
  }
  g_boxes.push_back(NullMessageBox{box->text, box->caption, box->style, answer});
  return answer;
}

void beep() { ++g_beeps; }

void set_title(const char*) {}

void (*g_display_ended)() = nullptr;
void on_display_lost(void (*ended)()) { g_display_ended = ended; }
}  // namespace

extern constexpr DrvVideo null_video = [] {
  DrvVideo t{};
  t.poll_is_cheap = true;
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

uint32_t null_screen_pixel(int x, int y) {
  // Outside the screen the result is 0, which is also what a black pixel gives.
  if (x < 0 || y < 0 || x >= DRV_SCREEN_WIDTH || y >= DRV_SCREEN_HEIGHT) return 0;
  return g_frame[(size_t)y * DRV_SCREEN_WIDTH + x];
}
std::vector<uint32_t> null_screen() { return std::vector<uint32_t>(std::begin(g_frame), std::end(g_frame)); }
int null_present_count() { return g_presents; }
int null_raise_count() { return g_raises; }
void null_set_present_hook(std::function<void()> hook) { g_present_hook = std::move(hook); }

void null_mouse_move(int x, int y) { mouse(DRV_EVENT_MOUSE_MOVE, x, y, 0); }
void null_mouse_down(int x, int y, int button) { mouse(DRV_EVENT_MOUSE_DOWN, x, y, button); }
void null_mouse_up(int x, int y, int button) { mouse(DRV_EVENT_MOUSE_UP, x, y, button); }
// Queues three events and returns; the program sees them only as it polls, in this order.
void null_click(int x, int y) {
  null_mouse_move(x, y);
  null_mouse_down(x, y);
  null_mouse_up(x, y);
}

void null_key_down(int vk, int ch, bool alt) {
  DrvEvent event = event_of(DRV_EVENT_KEY_DOWN);
  event.vk = vk;
  event.ch = ch;
  event.alt = alt;
  push(event);
}
void null_key_up(int vk, bool alt) {
  DrvEvent event = event_of(DRV_EVENT_KEY_UP);
  event.vk = vk;
  event.alt = alt;
  push(event);
}
// Both events go out with alt false, the default of the two calls.
void null_key_press(int vk, int ch) {
  null_key_down(vk, ch);
  null_key_up(vk);
}
void null_window_close() { push(event_of(DRV_EVENT_CLOSE)); }
// Calls the registered function directly on the caller's thread, not through the event queue;
// without one it does nothing.
void null_display_lost() {
  if (g_display_ended) g_display_ended();
}
void null_focus(bool gained) { push(event_of(gained ? DRV_EVENT_FOCUS_GAINED : DRV_EVENT_FOCUS_LOST)); }

void null_set_idle_hook(NullIdleHook hook, void* context) {
  g_hook = hook;
  g_hook_context = context;
}

// A reference to the live list: later boxes show up in it, and adding one may move the elements,
// so copy an entry to keep it.
const std::vector<NullMessageBox>& null_message_boxes() { return g_boxes; }
void null_answer_next_box(int id) { g_answers.push_back(id); }
void null_set_box_hook(std::function<void()> hook) { g_box_hook = std::move(hook); }
void null_show_boxes(bool show) { g_show_boxes = show; }


std::string null_cursor() { return g_cursor; }
bool null_is_fullscreen() { return g_fullscreen; }
bool null_is_shown() { return g_shown; }
int null_beep_count() { return g_beeps; }
// Holds for every open until called again with false.
void null_fail_open(bool fail) { g_fail_open = fail; }
