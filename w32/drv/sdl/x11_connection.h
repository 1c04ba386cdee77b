// The end of the X server connection (the server gone at log-out, the client killed) or a request
// that failed (the window destroyed by another client): Xlib ends the process on each, so what
// must happen first runs inside Xlib's handler.
#pragma once

// From now on a lost connection or a failed request calls lost(), on the thread that found it,
// and then ends the process with code 0; a loss found again while lost() runs ends it at once.
void x11_watch_connection(void (*lost)());
