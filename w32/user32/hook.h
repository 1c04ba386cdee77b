// The hooks a modal loop calls (hook.cpp).
#pragma once

#include <windows.h>

// Hands a message of a modal loop to the thread's WH_MSGFILTER hooks, the last set first, with
// code (MSGF_DIALOGBOX); TRUE when one took it and the loop must not handle it.
BOOL call_msg_filter(MSG* msg, int code);
