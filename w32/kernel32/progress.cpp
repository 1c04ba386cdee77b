/*
 * Keeps one process-wide atomic counter; relaxed order suffices, as it publishes no other data.
 */
#include "kernel32/progress.h"

#include <atomic>

namespace {
std::atomic<unsigned> g_progress{0};
}

void w32_note_progress() { g_progress.fetch_add(1, std::memory_order_relaxed); }

unsigned w32_progress() { return g_progress.load(std::memory_order_relaxed); }
