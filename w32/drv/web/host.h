// The calls into the page (site/host.js) shared by the web driver's parts.
#pragma once

#include <stdint.h>

// Hands the browser the thread for up to ms milliseconds; wakeable: an event or wake() ends it early.
void web_host_wait(uint32_t ms, bool wakeable);
// Hands the browser the thread when the program has kept it for a frame's time.
void web_host_breathe();
// Tells the page that the program has ended: the page outlives it and shows so.
void web_host_end();
