// What the coloring-screen app tests share: a page 0 with areas of known sizes, the start of the
// coloring screen, the sound effects heard, and a probe that looks at the program while it animates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "app_harness.h"
#include "drv/null/clock.h"
#include "drv/null/null_audio.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/PageStore.h"
#include "screen_check.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "sound/SoundEffects.h"
#include "ui/ControlPanel.h"

// Areas of page 0 in picture coordinates, [left, right) x [top, bottom); all else is outline.
struct Area {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int Pixels() const { return (right - left) * (bottom - top); }
  POINT Centre() const { return {70 + (left + right) / 2, 70 + (top + bottom) / 2}; }  // window
};
const Area kSmall = {0, 0, 49, 51};          // 2,499 pixels, holds the top-left corner
const Area kLarge = {100, 100, 200, 200};    // 10,000 pixels
const Area kOther = {300, 300, 400, 350};    // 5,000 pixels
const Area kCorner = {600, 400, 660, 460};   // 3,600 pixels, holds the bottom-right corner
const Area kStripe = {110, 110, 120, 120};   // inside kLarge, of colour 7
const Area kFilled = {250, 50, 260, 60};     // already of the starting fill colour
const int kStartColor = 29;                  // FillColor until a colour is chosen

inline int LayoutColor(int x, int y) {
  if (kStripe.Contains(x, y)) return 7;
  if (kFilled.Contains(x, y)) return kStartColor;
  for (const Area& a : {kSmall, kLarge, kOther, kCorner})
    if (a.Contains(x, y)) return COLOR_BLANK;
  return 0;
}

// Page 0 is the layout above, the others synthetic pages.
inline void WriteLayoutPages(uint16_t blankFlag) {
  WriteBytes(kPageNames[0], BuildPage8([](int x, int y) { return (uint8_t)LayoutColor(x, y); }, blankFlag));
  WriteSyntheticPages(1);
}

inline BYTE PagePixel(int x, int y) { return lpDib[PixelOffset(x, y)]; }

// How many pixels of the area have colour nColor in the page image.
inline int CountInArea(const Area& a, int nColor) {
  int n = 0;
  for (int y = a.top; y < a.bottom; y++)
    for (int x = a.left; x < a.right; x++) n += PagePixel(x, y) == nColor;
  return n;
}

// A click in the middle of the area, after the effects heard so far are forgotten, and the wait
// until the fill has given the whole area the starting colour.
inline AppScript& ClickToFill(AppScript& app, const Area& area, int maxTicks = 200) {
  return app
      .Then([area] {
        null_audio_clear_events();
        null_click(area.Centre().x, area.Centre().y);
      })
      .WaitUntil([area] { return CountInArea(area, kStartColor) == area.Pixels(); }, maxTicks);
}

// Picture pixels that the screen does not show as the page image holds them, in its own palette.
inline int ScreenMismatches() {
  std::vector<uint32_t> screen = null_screen();
  int nWrong = 0;
  for (int y = 0; y < kPageHeight; y++)
    for (int x = 0; x < kPageWidth; x++) {
      const RGBQUAD& c = bmiDib.bmiColors[PagePixel(x, y)];
      uint32_t rgb = (uint32_t)c.rgbRed << 16 | (uint32_t)c.rgbGreen << 8 | c.rgbBlue;
      nWrong += (screen[(70 + y) * 800 + 70 + x] & 0xFFFFFF) != rgb;
    }
  return nWrong;
}

// An effect as the test hears it: Play, Loop or Stop with the sound number (0 for none).
struct Heard {
  NullEffect kind;
  int nSound;
  uint32_t nTime;
};

inline std::vector<Heard> EffectsHeard() {
  std::vector<Heard> heard;
  for (const NullEffectEvent& e : null_audio_effects()) {
    int nSound = 0;
    for (int n = 1; n <= NUM_SOUNDS; n++)
      if (e.lpClip && e.lpClip == lpWave[n]) nSound = n;
    heard.push_back({e.kind, nSound, e.nTime});
  }
  return heard;
}

// A hidden window whose timer runs the probe function every 5 ms whenever the program
// dispatches messages, also from inside a fill or a clear.
class Probe {
 public:
  explicit Probe(std::function<void()> probe) {
    Current() = probe;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ColoringProbe";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "ColoringProbe", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, wc.hInstance, NULL);
    SetTimer(hwnd_, 1, 5, NULL);
  }
  ~Probe() {
    KillTimer(hwnd_, 1);
    DestroyWindow(hwnd_);
    Current() = nullptr;
  }

 private:
  static std::function<void()>& Current() {
    static std::function<void()> probe;
    return probe;
  }
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && Current()) {
      Current()();
      return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  HWND hwnd_;
};
