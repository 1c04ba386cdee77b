// The thread's message queue, for the user32 files: what the input, timers and paints feed it.
#pragma once

#include <windows.h>

#include "drv/video.h"
#include "user32/window.h"

// The time the queue works with (timers, message times): drv().clock without side effects.
DWORD queue_time();

// Queues an input message (mouse or key) behind those already waiting. Its window is chosen when
// it is taken from the queue, as Windows does: by the capture and the window under the point for
// the mouse, by the focus for keys.
void queue_input(UINT msg, WPARAM wparam, LPARAM lparam, POINT pt);
// The window an input message goes to now, with the lParam it gets there; NULL: it is dropped
// (no window, or one that is disabled).
HWND input_target(const MSG& raw, LPARAM* lparam);
// A message dropped for want of a window: a press on a disabled top-level window (or inside one)
// tells that window, by WM_SETCURSOR with HTERROR and the press's message, as Windows does.
void input_refused(const MSG& raw);
// The message a routed press is: WM_xBUTTONDBLCLK for the second press of a double-click.
// remove: it is taken from the queue now (the next press is compared with this one).
UINT input_press_message(const MSG& routed, bool remove);
// Turns one driver event into messages (input.cpp).
void input_handle_event(const DrvEvent& event);
// A key message leaves the queue (taken or dropped): the thread's key state follows it.
void input_key_taken(const MSG& raw);
// The typed character of the last key-down of vk, for TranslateMessage; 0 when none.
int input_char_of_key(int vk);
// The pointer's last position on the screen.
POINT input_cursor_pos();

// Timers (timer.cpp): the earliest due timer matching the filter, into msg; removes nothing.
bool timer_due(HWND filter, UINT min, UINT max, DWORD now, MSG* msg);
void timer_restart(HWND hwnd, UINT_PTR id, DWORD now);
// Milliseconds until the next timer is due (0 when one is due), ~0u when there is none.
DWORD timer_wait_ms(DWORD now);
void timer_forget_window(HWND hwnd);
bool timers_exist();

// Paints (paint.cpp): the first window needing a paint that matches the filter, parents first.
HWND paint_pending(HWND filter);
bool paint_any_pending();
void paint_count_changed(int delta);

// TRUE once the quit message has been posted: the program is ending by itself (any thread).
bool queue_quit_posted();

// Work that other threads or signal handlers hand to the UI thread (remote.cpp).
void remote_serve_pending();
bool remote_has_pending();
void remote_start();

// Window activation (focus.cpp).
void activate_window(Window* w);
void app_focus_changed(bool gained);
void focus_forget_window(Window* w);
