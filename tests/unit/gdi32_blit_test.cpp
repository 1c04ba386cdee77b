// GDI on the headless driver: objects and selection, block transfers, 8-bit DIBs, window DCs.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "drv/drv.h"
#include "drv/null/null_driver.h"

namespace {
class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override { drv_select(drv_null); }
};

// A memory DC with its own bitmap, filled by PatBlt with one colour.
struct MemCanvas {
  HDC dc;
  HBITMAP bitmap, previous;
  MemCanvas(int w, int h, COLORREF fill) {
    dc = CreateCompatibleDC(NULL);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    previous = (HBITMAP)SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, w, h, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(brush);
  }
  ~MemCanvas() {
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

TEST_F(GdiTest, SelectedBitmapCannotBeDeletedUntilItsDcIsGone) {
  HDC dc = CreateCompatibleDC(NULL);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 800, 600);
  HGDIOBJ first = SelectObject(dc, bitmap);
  EXPECT_NE(first, (HGDIOBJ)NULL);  // the DC's own 1x1 bitmap
  EXPECT_FALSE(DeleteObject(bitmap));
  BITMAP info;
  ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), (int)sizeof info);  // still there
  EXPECT_EQ(info.bmWidth, 800);
  EXPECT_EQ(info.bmHeight, 600);
  // A second DC cannot take a bitmap that is selected elsewhere.
  HDC other = CreateCompatibleDC(NULL);
  EXPECT_EQ(SelectObject(other, bitmap), (HGDIOBJ)NULL);
  DeleteDC(other);
  EXPECT_EQ(SelectObject(dc, first), (HGDIOBJ)bitmap);  // SelectObject gives the one it replaces
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), 0);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay usable
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), (DWORD)OBJ_BRUSH);
}

TEST_F(GdiTest, RasterOperationsOnPixels) {
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  // Source red, destination blue, brush green.
  const Case cases[] = {
      {SRCCOPY, RGB(255, 0, 0)},   {WHITENESS, RGB(255, 255, 255)}, {BLACKNESS, RGB(0, 0, 0)},
      {PATCOPY, RGB(0, 255, 0)},   {SRCPAINT, RGB(255, 0, 255)},    {SRCAND, RGB(0, 0, 0)},
      {SRCINVERT, RGB(255, 0, 255)}, {DSTINVERT, RGB(255, 255, 0)},
  };
  for (const Case& c : cases) {
    MemCanvas src(4, 4, RGB(255, 0, 0)), dst(4, 4, RGB(0, 0, 255));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    HGDIOBJ old = SelectObject(dst.dc, brush);
    EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), c.expected) << std::hex << c.rop;
    EXPECT_EQ(GetPixel(dst.dc, 2, 2), c.expected) << std::hex << c.rop;
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 255)) << std::hex << c.rop;  // outside: untouched
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), RGB(0, 0, 255)) << std::hex << c.rop;
    SelectObject(dst.dc, old);
    DeleteObject(brush);
  }
}

TEST_F(GdiTest, BlitsAreClippedToBothBitmaps) {
  MemCanvas src(10, 10, RGB(255, 0, 0)), dst(10, 10, RGB(0, 0, 255));
  SetPixel(src.dc, 9, 9, RGB(0, 255, 0));
  // Partly outside the destination: only the part inside is written.
  EXPECT_TRUE(BitBlt(dst.dc, 8, 8, 10, 10, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 9, 9), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 7, 7), RGB(0, 0, 255));
  // Source corner copied to the destination's top left.
  EXPECT_TRUE(BitBlt(dst.dc, -9, -9, 10, 10, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(0, 0, 255));
}

TEST_F(GdiTest, StretchBltScalesByNearestNeighbour) {
  MemCanvas src(2, 2, RGB(0, 0, 0)), dst(6, 4, RGB(9, 9, 9));
  SetPixel(src.dc, 1, 0, RGB(255, 0, 0));
  SetPixel(src.dc, 0, 1, RGB(0, 255, 0));
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 6, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 2, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 3, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 5, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 0, 2), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dst.dc, 2, 3), RGB(0, 255, 0));
}

// An 8-bit bottom-up DIB of 3x2 with a palette of four colours; rows padded to 4 bytes.
struct Dib8 {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
  BYTE bits[8];
  Dib8() : header(), colors(), bits{2, 3, 1, 0xEE, 0, 1, 2, 0xEE} {
    header.biSize = sizeof header;
    header.biWidth = 3;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 8;
    colors[0] = RGBQUAD{0, 0, 0, 0};
    colors[1] = RGBQUAD{0, 0, 255, 0};  // red
    colors[2] = RGBQUAD{0, 255, 0, 0};  // green
    colors[3] = RGBQUAD{255, 0, 0, 0};  // blue
  }
  const BITMAPINFO* info() const { return (const BITMAPINFO*)&header; }
};

TEST_F(GdiTest, StretchDibitsDrawsTheBottomRowLastAndLooksUpThePalette) {
  Dib8 dib;
  MemCanvas dst(10, 10, RGB(7, 7, 7));
  EXPECT_EQ(StretchDIBits(dst.dc, 4, 5, 3, 2, 0, 0, 3, 2, dib.bits, dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  // Top row on the screen is the second stored row: 0, 1, 2.
  EXPECT_EQ(GetPixel(dst.dc, 4, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 6, 5), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dst.dc, 4, 6), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dst.dc, 5, 6), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dst.dc, 6, 6), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 7, 6), RGB(7, 7, 7));  // the padding byte is not drawn
  EXPECT_EQ(GetPixel(dst.dc, 4, 7), RGB(7, 7, 7));
  // Stretched twice as wide: each source pixel twice.
  StretchDIBits(dst.dc, 0, 0, 6, 2, 0, 0, 3, 2, dib.bits, dib.info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(GetPixel(dst.dc, 2, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 3, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 5, 1), RGB(255, 0, 0));
  EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 3, 2, 0, 0, 3, 2, dib.bits, dib.info(), DIB_PAL_COLORS, SRCCOPY), 0);
}

TEST_F(GdiTest, SetDibitsToDeviceDrawsOnlyTheScanLinesGiven) {
  Dib8 dib;
  MemCanvas dst(10, 10, RGB(7, 7, 7));
  // Only stored row 1 (the top row on the screen) is handed over.
  EXPECT_EQ(SetDIBitsToDevice(dst.dc, 0, 0, 3, 2, 0, 0, 1, 1, dib.bits + 4, dib.info(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(7, 7, 7));
  // The source rectangle counts its y from the bottom row.
  SetDIBitsToDevice(dst.dc, 5, 5, 2, 1, 1, 0, 0, 2, dib.bits, dib.info(), DIB_RGB_COLORS);
  EXPECT_EQ(GetPixel(dst.dc, 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dst.dc, 6, 5), RGB(255, 0, 0));
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

TEST_F(GdiTest, WindowDcDrawsOnTheScreenInsideTheWindowAndBelowWindowsOnTop) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "Plain";
  RegisterClassA(&wc);
  HWND main = CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 800, 600, NULL, NULL, NULL, NULL);
  HWND child = CreateWindowExA(0, "Plain", "", WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, main, (HMENU)1, NULL, NULL);
  ShowWindow(main, SW_SHOW);
  HWND box = CreateWindowExA(0, "Plain", "", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100, main, NULL, NULL, NULL);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all = {0, 0, 800, 600};
  HDC dc = GetDC(main);
  FillRect(dc, &all, red);
  ReleaseDC(main, dc);
  EXPECT_EQ(null_screen_pixel(0, 0), 0xff0000u);
  EXPECT_EQ(null_screen_pixel(120, 120), 0xff0000u);  // no WS_CLIPCHILDREN: over the child
  EXPECT_NE(null_screen_pixel(350, 350), 0xff0000u);  // the box on top stays
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  dc = GetDC(child);
  FillRect(dc, &all, green);
  ReleaseDC(child, dc);
  EXPECT_EQ(null_screen_pixel(100, 100), 0x00ff00u);  // client (0, 0) of the child
  EXPECT_EQ(null_screen_pixel(149, 149), 0x00ff00u);
  EXPECT_EQ(null_screen_pixel(150, 150), 0xff0000u);
  EXPECT_EQ(null_screen_pixel(99, 120), 0xff0000u);
  DeleteObject(red);
  DeleteObject(green);
  (void)box;
}

TEST_F(GdiTest, PolygonFillsInsideItsOutline) {
  MemCanvas dst(20, 20, RGB(255, 255, 255));
  SelectObject(dst.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(dst.dc, GetStockObject(NULL_PEN));
  const POINT triangle[] = {{2, 2}, {18, 2}, {2, 18}};
  ASSERT_TRUE(Polygon(dst.dc, triangle, 3));
  EXPECT_EQ(GetPixel(dst.dc, 4, 4), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 3, 15), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dst.dc, 16, 16), RGB(255, 255, 255));  // beyond the slanted edge
  EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(255, 255, 255));
}
}  // namespace
