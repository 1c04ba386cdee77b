// DirectDrawCreate and the display object: "800x600" puts the picture on the whole screen,
// scaled; RestoreDisplayMode leaves full screen. TINTAMO_WINDOWED=1 keeps the window as it is.
#include <ddraw.h>
#include <stdlib.h>
#include <string.h>

#include "drv/drv.h"
#include "drv/video.h"
#include "user32/window.h"

namespace {
// Read afresh on each call; "1" alone turns it on, so "0" or "yes" count as unset.
bool windowed_by_choice() {
  const char* value = getenv("TINTAMO_WINDOWED");
  return value && strcmp(value, "1") == 0;
}

class DisplayObject final : public IDirectDraw {
 public:
  ULONG AddRef() override { return ++refs_; }

  // The last reference leaves full screen before the object goes, so a caller that never restored
  // the mode does not keep the display switched. The count is held in left because refs_ is gone
  // after the delete.
  ULONG Release() override {
    ULONG left = --refs_;
    if (!left) {
      RestoreDisplayMode();
      delete this;
    }
    return left;
  }

  HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) override {
    bool exclusive = (dwFlags & DDSCL_EXCLUSIVE) != 0, fullscreen = (dwFlags & DDSCL_FULLSCREEN) != 0;
    if (exclusive != fullscreen) return DDERR_INVALIDPARAMS;  // the two go together
    if (exclusive && !window_from_handle(hWnd)) return DDERR_INVALIDPARAMS;
    // SetDisplayMode refuses while this is false, so this call has to come first.
    exclusive_ = exclusive;
    return DD_OK;
  }

  HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBpp) override {
    const DrvVideo* video = drv().video;
    if (!video) return DDERR_NODIRECTDRAWHW;
    // The driver scales one fixed picture size, so no other is accepted; the depth below is
    // checked but not passed on.
    if (dwWidth != DRV_SCREEN_WIDTH || dwHeight != DRV_SCREEN_HEIGHT) return DDERR_INVALIDPARAMS;
    if (dwBpp != 8 && dwBpp != 16 && dwBpp != 24 && dwBpp != 32) return DDERR_INVALIDPARAMS;
    if (!exclusive_) return DDERR_GENERIC;  // DDERR_NOEXCLUSIVEMODE
    if (!windowed_by_choice()) video->set_fullscreen(true);
    // Set even when the window was kept as it is; RestoreDisplayMode then still calls
    // set_fullscreen(false).
    switched_ = true;
    return DD_OK;
  }

  // Does nothing to the driver unless a mode was set, so a second call, or the one from Release,
  // is harmless.
  HRESULT RestoreDisplayMode() override {
    if (switched_ && drv().video) drv().video->set_fullscreen(false);
    switched_ = false;
    return DD_OK;
  }

 private:
  ~DisplayObject() {}
  // Starts at one for the pointer DirectDrawCreate hands out.
  ULONG refs_ = 1;
  bool exclusive_ = false;
  bool switched_ = false;
};
}  // namespace

HRESULT WINAPI DirectDrawCreate(GUID* lpGUID, LPDIRECTDRAW* lplpDD, IUnknown* pUnkOuter) {
  if (!lplpDD) return DDERR_INVALIDPARAMS;
  *lplpDD = nullptr;
  if (pUnkOuter) return DDERR_INVALIDPARAMS;  // CLASS_E_NOAGGREGATION
  if (!drv().video) return DDERR_NODIRECTDRAWHW;
  *lplpDD = new DisplayObject();
  return DD_OK;
}
