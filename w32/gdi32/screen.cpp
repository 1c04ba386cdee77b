// The screen picture and its presents to the driver.
#include "gdi32/screen.h"

#include <algorithm>

#include "drv/drv.h"
#include "drv/video.h"
#include "kernel32/wait_notice.h"

namespace {
uint32_t g_pixels[DRV_SCREEN_WIDTH * DRV_SCREEN_HEIGHT];
RECT g_dirty;
bool g_has_dirty = false;
long g_drawn_area = 0;  // the sum of the areas marked since the last present
uint32_t g_last_present = 0;
bool g_presented_once = false;
thread_local bool t_draws = false;  // this thread draws into the screen

// A change this large is an animation frame: it waits for the refresh. Measured by what was
// drawn, not by the bounds: buttons drawn one by one around the screen are small changes.
const long kLargeArea = DRV_SCREEN_WIDTH * DRV_SCREEN_HEIGHT / 4;

// The queue's clock: read often, it must not move a driven clock on.
uint32_t now() {
  const DrvVideo* video = drv().video;
  return video ? video->time_ms() : drv().clock->now_ms();
}

void present_now() {
  if (!g_has_dirty) return;
  if (const DrvVideo* video = drv().video) {
    video->present(g_pixels, DRV_SCREEN_WIDTH, g_dirty.left, g_dirty.top, g_dirty.right - g_dirty.left,
                   g_dirty.bottom - g_dirty.top);
  }
  g_has_dirty = false;
  g_drawn_area = 0;
  g_last_present = now();
  g_presented_once = true;
}

uint32_t refresh_ms() {
  const DrvVideo* video = drv().video;
  uint32_t ms = video ? video->refresh_ms() : 0;
  return ms;
}

// Milliseconds until the next refresh point after the last present.
uint32_t until_refresh() {
  if (!g_presented_once) return 0;
  uint32_t elapsed = now() - g_last_present, interval = refresh_ms();
  return elapsed >= interval ? 0 : interval - elapsed;
}

// A change held back goes out when its refresh point comes within the drawing thread's wait.
void show_before_wait(uint32_t ms) {
  if (t_draws && g_has_dirty && until_refresh() <= ms) present_now();
}
const bool g_shows_before_waits = (w32_on_thread_wait(show_before_wait), true);
}  // namespace

Surface screen_surface() { return Surface{g_pixels, DRV_SCREEN_WIDTH, DRV_SCREEN_HEIGHT, DRV_SCREEN_WIDTH}; }

void screen_mark(const RECT& rect) {
  t_draws = true;
  g_drawn_area += (long)(rect.right - rect.left) * (rect.bottom - rect.top);
  if (!g_has_dirty) {
    g_dirty = rect;
    g_has_dirty = true;
    return;
  }
  g_dirty.left = std::min(g_dirty.left, rect.left);
  g_dirty.top = std::min(g_dirty.top, rect.top);
  g_dirty.right = std::max(g_dirty.right, rect.right);
  g_dirty.bottom = std::max(g_dirty.bottom, rect.bottom);
}

void screen_flush(bool paced) {
  if (!g_has_dirty) return;
  uint32_t wait = until_refresh();
  if (wait && paced && g_drawn_area >= kLargeArea) {
    drv().clock->sleep_ms(wait);
    wait = 0;
  }
  if (!wait) present_now();
}

uint32_t screen_flush_due() {
  if (!g_has_dirty) return ~0u;
  uint32_t wait = until_refresh();
  if (!wait) present_now();
  return wait;
}

// Drawing is not batched here; what waits is the screen's next present, which goes out now.
BOOL WINAPI GdiFlush(void) {
  present_now();
  return TRUE;
}
