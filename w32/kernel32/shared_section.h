// The data section shared between running copies of the same executable.
#pragma once

// Maps the section's pages from a file in the runtime folder keyed by the executable, so every
// copy sees the same words. The first copy to run (no other alive) fills the file with the
// section's initial contents. FALSE (section left private, reason on stderr) on failure.
bool w32_map_shared_section();
