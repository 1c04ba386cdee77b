// The scheduling class of the driver's time-critical threads: the timers' and the audio
// callback's.
#pragma once

// Asks for a real-time class for the calling thread where the system allows it (usually not
// for an ordinary user); true when it is given.
bool sdl_ask_for_real_time();
