// Touch and keys on the SDL driver, headless through SDL's dummy video driver: a finger is the
// left mouse button at its place in the picture, through the scaling and letterboxing, and a tap
// is one click even when SDL also reports a mouse event made from it; the keypad's Enter is Return.
#include <gtest/gtest.h>
#include <SDL.h>
#include <stdlib.h>
#include <windows.h>

#include <vector>

#include "drv/drv.h"
#include "drv/video.h"

namespace {

const SDL_FingerID kFinger = 7;

SDL_Window* OpenedWindow() {
  for (Uint32 id = 1; id < 16; id++)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

void PushFinger(Uint32 type, float x, float y, SDL_FingerID finger = kFinger) {
  SDL_Event e = {};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(OpenedWindow());
  SDL_PushEvent(&e);
}

// The mouse press SDL itself makes from a touch (which is SDL_TOUCH_MOUSEID), or a real one.
void PushMouseButton(Uint32 type, int x, int y, Uint32 which) {
  SDL_Event e = {};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  e.button.windowID = SDL_GetWindowID(OpenedWindow());
  SDL_PushEvent(&e);
}

std::vector<DrvEvent> Drain(const DrvVideo* video) {
  std::vector<DrvEvent> events;
  DrvEvent e;
  while (video->poll(&e))
    if (e.type == DRV_EVENT_MOUSE_MOVE || e.type == DRV_EVENT_MOUSE_DOWN || e.type == DRV_EVENT_MOUSE_UP)
      events.push_back(e);
  return events;
}

class SdlTouchTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    video_ = drv_sdl.video;
    ASSERT_TRUE(video_->open());
    ASSERT_NE(OpenedWindow(), nullptr);
  }
  void TearDown() override { video_->close(); }

  // The window at a size of its own; the driver sees the change as the window manager's.
  void Resize(int w, int h) {
    SDL_SetWindowSize(OpenedWindow(), w, h);
    Drain(video_);
  }
  const DrvVideo* video_ = nullptr;
};

struct Place {
  int windowW, windowH;
  float fingerX, fingerY;  // 0..1 across the window
  int pictureX, pictureY;
};

TEST_F(SdlTouchTest, FingerLandsOnThePicturePixelUnderIt) {
  const Place places[] = {
      {800, 600, 0.5f, 0.5f, 400, 300},
      {1024, 768, 0.5f, 0.5f, 400, 300},       // scaled by 1.28
      {1024, 768, 0.0f, 0.0f, 0, 0},
      {1024, 768, 0.9995f, 0.9995f, 799, 599},
      {1024, 768, 100.5f / 1024, 200.5f / 768, 78, 156},
      {1600, 600, 0.1f, 0.5f, 0, 300},         // on the black bar left of the picture
      {1600, 600, 0.25f + 10.5f / 1600, 0.5f, 10, 300},
      {1600, 1200, 0.5f, 0.25f, 400, 150},     // twice the picture: a whole factor
  };
  for (const Place& p : places) {
    SCOPED_TRACE(testing::Message() << p.windowW << "x" << p.windowH << " at " << p.fingerX << ", " << p.fingerY);
    Resize(p.windowW, p.windowH);
    PushFinger(SDL_FINGERDOWN, p.fingerX, p.fingerY);
    PushFinger(SDL_FINGERUP, p.fingerX, p.fingerY);
    std::vector<DrvEvent> events = Drain(video_);
    ASSERT_EQ(events.size(), 3u);
    const DrvEventType order[] = {DRV_EVENT_MOUSE_MOVE, DRV_EVENT_MOUSE_DOWN, DRV_EVENT_MOUSE_UP};
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(events[i].type, order[i]);
      EXPECT_EQ(events[i].x, p.pictureX);
      EXPECT_EQ(events[i].y, p.pictureY);
    }
    EXPECT_EQ(events[1].button, 1);
    EXPECT_EQ(events[2].button, 1);
  }
}

TEST_F(SdlTouchTest, MouseEventsMadeFromTheTouchAndSecondFingersAreDropped) {
  PushFinger(SDL_FINGERDOWN, 0.25f, 0.25f);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 200, 150, SDL_TOUCH_MOUSEID);
  PushFinger(SDL_FINGERDOWN, 0.75f, 0.75f, kFinger + 1);  // a second finger meanwhile
  PushFinger(SDL_FINGERUP, 0.75f, 0.75f, kFinger + 1);
  PushFinger(SDL_FINGERMOTION, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 0.5f, 0.5f);
  PushMouseButton(SDL_MOUSEBUTTONUP, 400, 300, SDL_TOUCH_MOUSEID);
  std::vector<DrvEvent> events = Drain(video_);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, DRV_EVENT_MOUSE_MOVE);
  EXPECT_EQ(events[1].type, DRV_EVENT_MOUSE_DOWN);
  EXPECT_EQ(events[2].type, DRV_EVENT_MOUSE_MOVE);
  EXPECT_EQ(events[2].x, 400);
  EXPECT_EQ(events[3].type, DRV_EVENT_MOUSE_UP);

  // A real mouse still clicks, and after the lift a new finger takes over.
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, 0);
  PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f, kFinger + 1);
  events = Drain(video_);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, DRV_EVENT_MOUSE_DOWN);
  EXPECT_EQ(events[0].x, 10);
  EXPECT_EQ(events[2].type, DRV_EVENT_MOUSE_DOWN);
  EXPECT_EQ(events[2].x, 400);
}

// The whole way into a window: one tap is one WM_LBUTTONDOWN and one WM_LBUTTONUP.
int g_downs = 0, g_ups = 0;
LPARAM g_down_at = 0;
LRESULT CALLBACK CountClicks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) g_downs++, g_down_at = lParam;
  if (message == WM_LBUTTONUP) g_ups++;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(SdlTouchWindowTest, ATapIsOneClickAtTheFingersPlace) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  drv_select(drv_sdl);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountClicks;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "TouchTarget";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND hwnd = CreateWindowExA(0, "TouchTarget", "Tintamo", WS_POPUP, 0, 0, 800, 600, NULL, NULL, wc.hInstance, NULL);
  ASSERT_TRUE(hwnd != NULL);
  ShowWindow(hwnd, SW_SHOW);
  ASSERT_NE(OpenedWindow(), nullptr);
  PushFinger(SDL_FINGERDOWN, 0.25f, 0.5f);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 200, 300, SDL_TOUCH_MOUSEID);
  PushFinger(SDL_FINGERUP, 0.25f, 0.5f);
  PushMouseButton(SDL_MOUSEBUTTONUP, 200, 300, SDL_TOUCH_MOUSEID);
  DWORD until = GetTickCount() + 300;
  MSG msg;
  while (GetTickCount() < until) {
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(1);
  }
  EXPECT_EQ(g_downs, 1);
  EXPECT_EQ(g_ups, 1);
  EXPECT_EQ(LOWORD(g_down_at), 200);
  EXPECT_EQ(HIWORD(g_down_at), 300);
  DestroyWindow(hwnd);
}

// Return and the keypad's Enter are the one Return key, down and up, typing '\r'.
TEST_F(SdlTouchTest, KeypadEnterIsReturn) {
  for (SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER}) {
    SCOPED_TRACE(key);
    for (Uint32 type : {(Uint32)SDL_KEYDOWN, (Uint32)SDL_KEYUP}) {
      SDL_Event e = {};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      e.key.windowID = SDL_GetWindowID(OpenedWindow());
      SDL_PushEvent(&e);
    }
    std::vector<DrvEvent> keys;
    DrvEvent e;
    while (video_->poll(&e))
      if (e.type == DRV_EVENT_KEY_DOWN || e.type == DRV_EVENT_KEY_UP) keys.push_back(e);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].type, DRV_EVENT_KEY_DOWN);
    EXPECT_EQ(keys[0].vk, DRV_KEY_RETURN);
    EXPECT_EQ(keys[0].ch, '\r');
    EXPECT_EQ(keys[1].type, DRV_EVENT_KEY_UP);
    EXPECT_EQ(keys[1].vk, DRV_KEY_RETURN);
  }
}

}  // namespace
