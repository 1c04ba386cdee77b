// What a copy of the program is told when another copy holds one of its named locks out of reach
// of the usual raising of the first copy's window (the browser's other tab): user32 shows it in a
// box of its own.
#pragma once

typedef void (*W32LockHeldElsewhere)(const char* text, const char* caption);
void w32_on_lock_held_elsewhere(W32LockHeldElsewhere notice);
