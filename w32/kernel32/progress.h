// A count that moves on each time the program finishes a file call or looks for messages: the end
// of a session tells a slow store from a hung one by it.
#pragma once

void w32_note_progress();
unsigned w32_progress();
