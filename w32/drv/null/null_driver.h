// The headless driver's test API: no display, an 800x600 framebuffer the test reads, input the
// test injects, message boxes answered from a script. Select it with drv_select(drv_null) before
// the first window is created. The clock is driven through drv/null/clock.h.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

// The shown picture: 0x00RRGGBB, row-major, 800x600.
uint32_t null_screen_pixel(int x, int y);
std::vector<uint32_t> null_screen();
int null_present_count();  // how many presents the subset made
int null_raise_count();    // how many times the window was brought to the front
// Runs after every present, with the new picture already in the framebuffer; empty removes it.
void null_set_present_hook(std::function<void()> hook);

// Input at picture coordinates. button: 1 left, 2 middle, 3 right. ch: the character the key
// types (0 for none), as a keyboard layout would give it.
void null_mouse_move(int x, int y);
void null_mouse_down(int x, int y, int button = 1);
void null_mouse_up(int x, int y, int button = 1);
void null_click(int x, int y);  // move, down, up
void null_key_down(int vk, int ch = 0, bool alt = false);
void null_key_up(int vk, bool alt = false);
void null_key_press(int vk, int ch = 0);  // down, up
void null_window_close();                 // the window manager's close button
// The display gone for good: what runs before the process ends (here the process goes on).
void null_display_lost();
void null_focus(bool gained);             // another application became active, or ours again

// Called when GetMessageA would block (no message, no paint, no timer due). It returns whether it
// injected or posted something; when it returns false the clock moves on to the next timer, and
// with no timer left the run aborts (it would hang). NULL removes the hook.
typedef bool (*NullIdleHook)(void* context);
void null_set_idle_hook(NullIdleHook hook, void* context);

// Message boxes shown so far, in order, and the answers the next ones get. Without a scripted
// answer a box answers IDOK, or IDCANCEL when it has no OK button (MB_RETRYCANCEL, MB_YESNO...).
struct NullMessageBox {
  std::string text;
  std::string caption;
  unsigned style;
  int answer;
};
const std::vector<NullMessageBox>& null_message_boxes();
void null_answer_next_box(int id);  // queued: each box takes the oldest answer
// Runs while each box shows, before it is answered; empty removes it.
void null_set_box_hook(std::function<void()> hook);
// true: boxes are shown as user32's dialogs on the screen and answered by input (recorded with
// the answer 0); false (the start): answered at once as above.
void null_show_boxes(bool show);

// The cursor shown: "none", "arrow", "wait", or the resource name of a loaded cursor ("EditCursor").
std::string null_cursor();
bool null_is_fullscreen();
bool null_is_shown();  // the program's window is visible
int null_beep_count();

// Makes the next open() fail, as on a machine without display.
void null_fail_open(bool fail);
