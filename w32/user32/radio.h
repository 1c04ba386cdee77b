// Radio buttons: "button" windows of style BS_RADIOBUTTON or BS_AUTORADIOBUTTON. The button
// class hands every message of such a window to radio_button_proc.
#pragma once

#include <windows.h>

LRESULT CALLBACK radio_button_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
