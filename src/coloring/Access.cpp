/*
 * Moves a focus over the page's areas and the panel buttons, by keys or by a timed scan with one
 * switch, and turns a choice into a click or button press. Keys, clicks and timer ticks first pass
 * Ready, then LayoutCurrent, which rebuilds the layout for a new page; only then may Keys or Scan
 * be used. ShowFocus compares the rings wanted with Shown, the rings on the screen now. Rings on
 * the picture are painted straight on the window and erased with the page's pixels, while a
 * button's ring is painted when the button draws itself.
 */
#include "coloring/Access.h"

#include <algorithm>
#include <vector>

#include "coloring/AccessFocus.h"
#include "coloring/Animation.h"
#include "coloring/PointerInput.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "shell/Process.h"
#include "shell/Settings.h"
#include "ui/ControlPanel.h"
#include "ui/Keyboard.h"


// The ring: three bands from the outside in, black, yellow, black, each RING_BAND wide.
static const int RING_BAND = 3;
// Nine pixels: EraseRing restores exactly this depth inwards from a ring's edge, so DrawRing must
// not paint deeper.
static const int RING_WIDTH = 3 * RING_BAND;
static const int MARK_SIZE = 20;      // the mark on an area's fill point
static const int MIN_AREA_RING = 28;  // the smallest ring round an area
static const int ROW_MARGIN = 14;     // a row of areas: round its fill points

// Picture rings are clipped to this, so that whatever EraseRing has to restore lies over the page.
static const RECT rcPicture = {PAGE_X, PAGE_Y, PAGE_X + PAGE_WIDTH, PAGE_Y + PAGE_HEIGHT};

// One ring on the screen: over the picture (nButtonId 0, rc in window coordinates) or on a button.
struct Ring {
  int nButtonId;
  RECT rc;
  // Button rings are equal by id alone, so a lookup can leave the rectangle empty.
  bool operator==(const Ring& o) const {
    return nButtonId == o.nButtonId && (nButtonId || (rc.left == o.rc.left && rc.top == o.rc.top && rc.right == o.rc.right && rc.bottom == o.rc.bottom));
  }
};

// FocusItem::nArea indexes this, so it is rebuilt together with Layout.
static std::vector<AccessArea> Areas;
static FocusLayout Layout;
static int nLayoutPage = -1;
// Only compared with lpDib to notice a newly read page, never read through.
static const BYTE* lpLayoutBits = NULL;
static KeyFocus Keys;
static ScanCursor Scan;
static std::vector<Ring> Shown;  // the rings the screen shows now
// The tick count from which the current scan position's interval runs.
static DWORD dwLastStep;
static BOOL bScanRunning = FALSE;

static std::vector<FocusButton> Buttons(const ButtonRecord* lpButtons, std::initializer_list<int> indices) {
  std::vector<FocusButton> row;
  for (int i : indices) {
    const ButtonRecord& b = lpButtons[i];
    row.push_back({b.nId, {b.x, b.y, b.x + b.nWidth, b.y + b.nHeight}});
  }
  return row;
}

// Colours: the left edge, the bottom, the right edge. Tools: the palette pages, then Up, Down,
// Clear, Print, Info, Quit.
static void BuildLayout() {
  Areas = FindAreas(lpDib, bmiDib.bmiHeader.biWidth, bmiDib.bmiHeader.biHeight);
  std::vector<std::vector<FocusButton>> colors = {
      Buttons(ColorButtons, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
      Buttons(ColorButtons, {10, 11, 12, 13, 14, 15, 16, 17, 18}),
      Buttons(ColorButtons, {19, 20, 21, 22, 23, 24, 25, 26, 27}),
  };
  std::vector<std::vector<FocusButton>> tools = {
      Buttons(PaletteButtons, {0, 1, 2, 3, 4, 5, 6, 7}),
      Buttons(ToolButtons, {4, 5, 2, 1, 3, 0}),
  };
  // Rows are flattened in the order given, so a colour's item number is its index in ColorButtons,
  // and tool items 0 to 7 are the palette pages. LayoutCurrent counts on both.
  Layout = BuildFocusLayout(Areas, PAGE_X, PAGE_Y, colors, tools);
}

// The coloring screen shows a page and takes input: the focus is shown and moves.
static BOOL Ready() {
  return Settings.nAccess != ACCESS_OFF && nScreenState == SCREEN_COLORING && lpDib && bmiDib.bmiHeader.biWidth > 0 && !bBusy &&
         !AnimationRunning() && IsWindowEnabled(hWndMain);
}

// The layout follows the page: made again when another page has been read.
static BOOL LayoutCurrent() {
  if (nLayoutPage == nCurrentPage && lpLayoutBits == lpDib) return TRUE;
  BOOL bFirst = nLayoutPage < 0;
  BuildLayout();
  nLayoutPage = nCurrentPage;
  lpLayoutBits = lpDib;
  // On the first page the keys start on the items given by CButton and PButton. Reset zeroes the
  // item numbers, so SetItem has to follow it.
  if (bFirst) {
    Keys.Reset(Layout);
    Keys.SetItem(GROUP_COLORS, CButton - ID_FIRST_COLOR);
    Keys.SetItem(GROUP_TOOLS, PButton - ID_FIRST_PALETTE);
  } else {
    Keys.NewAreas(Layout);
  }
  // The scan's row and item numbers belong to the old layout and could lie past the end of the new
  // one.
  Scan.Restart(Layout);
  dwLastStep = GetTickCount();
  return FALSE;
}

// A negative n shrinks; a small rectangle may come out inverted, which DrawRing and EraseRing
// allow for.
static void Grow(RECT& rc, int n) {
  rc.left -= n;
  rc.top -= n;
  rc.right += n;
  rc.bottom += n;
}

// Unlike UnionRect, this counts an empty rectangle by its position; FocusRings starts a row from
// such a point.
static RECT Union(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// May rebuild the layout and so restart the scan. The reference is to the one static layout, whose
// contents change with the next rebuild.
const FocusLayout& AccessPageLayout() {
  LayoutCurrent();
  return Layout;
}

// Adding the whole nSize to the left edge keeps odd sizes exact: 21 round x = 100 gives 90 to 111.
static RECT Around(POINT pt, int nSize) {
  RECT rc = {pt.x - nSize / 2, pt.y - nSize / 2, pt.x - nSize / 2 + nSize, pt.y - nSize / 2 + nSize};
  return rc;
}

static RECT InPicture(RECT rc) {
  return {std::max(rc.left, rcPicture.left), std::max(rc.top, rcPicture.top), std::min(rc.right, rcPicture.right),
          std::min(rc.bottom, rcPicture.bottom)};
}

// An area: a ring round it (at least MIN_AREA_RING wide) and the mark on its fill point.
static void AreaRings(int nArea, std::vector<Ring>& rings) {
  const AccessArea& area = Areas[nArea];
  POINT pt = {area.ptFill.x + PAGE_X, area.ptFill.y + PAGE_Y};
  RECT rc = area.rcBounds;
  rc = {rc.left + PAGE_X, rc.top + PAGE_Y, rc.right + PAGE_X, rc.bottom + PAGE_Y};
  // Bands are drawn inwards from this edge, so growing by their full width leaves the area itself
  // uncovered, unless the picture's edge clips the ring. A one-pixel area would get a ring 19
  // pixels wide; the union below raises it to 28.
  Grow(rc, RING_WIDTH);
  rings.push_back({0, InPicture(Union(rc, Around(pt, MIN_AREA_RING)))});
  rings.push_back({0, InPicture(Around(pt, MARK_SIZE))});
}

static std::vector<Ring> FocusRings() {
  std::vector<Ring> rings;
  if (!Ready()) return rings;
  AccessGroup group;
  std::vector<int> items;
  if (Settings.nAccess == ACCESS_KEYS) {
    group = Keys.Group();
    // Keys.Item() is 0 even for a page without areas, so the group is checked before the number is
    // used.
    if (!Layout.groups[group].items.empty()) items.push_back(Keys.Item());
  } else {
    group = Scan.Group();
    items = Scan.Covered(Layout);
  }
  const FocusGroup& g = Layout.groups[group];
  if (group != GROUP_AREAS) {
    for (int i : items) rings.push_back({g.items[i].nButtonId, {}});
  } else if (items.size() == 1) {
    // Also reached at the group level when the page has a single area.
    AreaRings(g.items[items[0]].nArea, rings);
  } else if (Settings.nAccess == ACCESS_SCAN && Scan.GetLevel() == ScanCursor::LEVEL_GROUPS) {
    rings.push_back({0, rcPicture});
  } else if (!items.empty()) {
    // A row of areas: start from a zero-size rectangle on the first fill point and widen it over
    // each mark.
    RECT rc = Around(g.items[items[0]].pt, 0);
    for (int i : items) {
      RECT rcMark = Around(g.items[i].pt, MARK_SIZE);
      rc = Union(rc, rcMark);
      rings.push_back({0, InPicture(rcMark)});
    }
    // Of these 14 pixels the ring takes 9, which leaves 5 between it and the outermost marks.
    Grow(rc, ROW_MARGIN);
    rings.push_back({0, InPicture(rc)});
  }
  return rings;
}

static void DrawRing(HDC hdc, RECT rc) {
  static const COLORREF kBands[3] = {RGB(0, 0, 0), RGB(255, 214, 0), RGB(0, 0, 0)};
  for (COLORREF color : kBands) {
    if (rc.right - rc.left <= 0 || rc.bottom - rc.top <= 0) break;
    HBRUSH hbr = CreateSolidBrush(color);
    // The band narrows to what is left: a rectangle 8 pixels wide gets a band of 3, then one of 2
    // that fills it, and the next pass breaks off.
    int nBand = std::min<LONG>(RING_BAND, std::min(rc.right - rc.left, rc.bottom - rc.top));
    RECT sides[4] = {{rc.left, rc.top, rc.right, rc.top + nBand},
                     {rc.left, rc.bottom - nBand, rc.right, rc.bottom},
                     {rc.left, rc.top, rc.left + nBand, rc.bottom},
                     {rc.right - nBand, rc.top, rc.right, rc.bottom}};
    for (const RECT& side : sides) FillRect(hdc, &side, hbr);
    DeleteObject(hbr);
    Grow(rc, -nBand);
  }
}

// The page's own pixels back under a ring that goes.
static void EraseRing(HDC hdc, const RECT& rc) {
  // If rc is narrower than 18 pixels, inner is inverted: the strips then overlap, and min and max
  // keep them inside rc.
  RECT inner = rc;
  Grow(inner, -RING_WIDTH);
  RECT sides[4] = {{rc.left, rc.top, rc.right, std::min(rc.bottom, inner.top)},
                   {rc.left, std::max(rc.top, inner.bottom), rc.right, rc.bottom},
                   {rc.left, rc.top, std::min(rc.right, inner.left), rc.bottom},
                   {std::max(rc.left, inner.right), rc.top, rc.right, rc.bottom}};
  LONG nHeight = bmiDib.bmiHeader.biHeight;
  for (const RECT& s : sides) {
    int w = s.right - s.left;
    int h = s.bottom - s.top;
    if (w <= 0 || h <= 0) continue;
    int xPage = s.left - PAGE_X;
    int yPage = s.top - PAGE_Y;
    // The bitmap is stored bottom row first, so the source row counts from the bottom: with a
    // height of 400, yPage 10 and h 3 it is 387, and rows 387 to 389 are the picture's rows 10 to
    // 12.
    StretchDIBits(hdc, s.left, s.top, w, h, xPage, nHeight - yPage - h, w, h, lpDib, (const BITMAPINFO*)&bmiDib,
                  DIB_RGB_COLORS, SRCCOPY);
  }
}

static const ButtonRecord* ButtonRecordOf(int nId) {
  for (const ButtonRecord& b : ToolButtons)
    if (b.nId == nId) return &b;
  for (const ButtonRecord& b : PaletteButtons)
    if (b.nId == nId) return &b;
  for (const ButtonRecord& b : ColorButtons)
    if (b.nId == nId) return &b;
  return NULL;
}

static void RepaintButton(int nId) {
  const ButtonRecord* lpButton = ButtonRecordOf(nId);
  HWND hwnd = lpButton ? lpButton->hwnd : NULL;
  // InvalidateRect with a NULL window would redraw all windows, not none.
  if (!hwnd) return;
  InvalidateRect(hwnd, NULL, FALSE);
  UpdateWindow(hwnd);
}

static BOOL Has(const std::vector<Ring>& rings, const Ring& ring) {
  return std::find(rings.begin(), rings.end(), ring) != rings.end();
}

// The focus has moved: only the rings that change are drawn or taken away.
static void ShowFocus() {
  std::vector<Ring> next = FocusRings();
  std::vector<Ring> old = Shown;
  // Must be set before a button repaints, as AccessDrawOnButton looks for its ring here.
  Shown = next;
  HDC hdc = GetDC(hWndMain);
  // Erasing comes before drawing, and then every picture ring is drawn again, as an erased one may
  // have crossed a ring that stays.
  for (const Ring& ring : old)
    if (!Has(next, ring) && !ring.nButtonId && lpDib) EraseRing(hdc, ring.rc);
  for (const Ring& ring : next)
    if (!ring.nButtonId) DrawRing(hdc, ring.rc);
  ReleaseDC(hWndMain, hdc);
  for (const Ring& ring : old)
    if (!Has(next, ring) && ring.nButtonId) RepaintButton(ring.nButtonId);
  for (const Ring& ring : next)
    if (!Has(old, ring) && ring.nButtonId) RepaintButton(ring.nButtonId);
}

void AccessRedraw() {
  if (!Ready()) return;
  if (!LayoutCurrent()) {
    ShowFocus();
    return;
  }
  // The screen was drawn over: the rings on the picture again, the buttons draw theirs.
  Shown = FocusRings();
  HDC hdc = GetDC(hWndMain);
  for (const Ring& ring : Shown)
    if (!ring.nButtonId) DrawRing(hdc, ring.rc);
  ReleaseDC(hWndMain, hdc);
}

void AccessDrawOnButton(const DRAWITEMSTRUCT* lpDrawItem) {
  if (Settings.nAccess == ACCESS_OFF) return;
  if (Has(Shown, Ring{(int)lpDrawItem->CtlID, {}})) DrawRing(lpDrawItem->hDC, lpDrawItem->rcItem);
}

// Space or Enter, or the switch on an item: what a click there does.
static void Choose(HWND hwnd, AccessGroup group, int nItem) {
  // The group must have items: AccessKeyDown checks this, and Press returns TRUE only for such a
  // group.
  const FocusItem& item = Layout.groups[group].items[nItem];
  if (group == GROUP_AREAS) {
    // item.pt already includes the page's offset, so it serves as the window position of a click.
    OnLButtonDown(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.pt.x, item.pt.y));
    return;
  }
  const ButtonRecord* lpButton = ButtonRecordOf(item.nButtonId);
  if (lpButton) PressButton(*lpButton, lpButton->nId == IDC_QUIT);
}

static void RestartScan() {
  Scan.Restart(Layout);
  dwLastStep = GetTickCount();
}

// Callers must have passed Ready and LayoutCurrent, as Press indexes the layout. The group and
// item are set only when Press returns TRUE; otherwise the scan has at most gone one level down.
static void Switch(HWND hwnd) {
  AccessGroup group;
  int nItem;
  if (Scan.Press(Layout, &group, &nItem)) Choose(hwnd, group, nItem);
  // Taken after the choice, so the time the choice took does not shorten the next position's
  // interval.
  dwLastStep = GetTickCount();
  if (Ready()) ShowFocus();
}

BOOL AccessKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (Settings.nAccess == ACCESS_OFF || nScreenState != SCREEN_COLORING) return FALSE;
  // Bit 30 is set when the key was already down: holding it must not choose again and again, while
  // Tab and the arrows may repeat.
  BOOL bRepeat = (lParam & (1 << 30)) != 0;
  BOOL bChoose = wParam == VK_SPACE || wParam == VK_RETURN;
  if (Settings.nAccess == ACCESS_SCAN) {
    if (!bChoose) return FALSE;
    if (!bRepeat && Ready()) {
      LayoutCurrent();
      Switch(hwnd);
    }
    return TRUE;
  }
  AccessDirection dir = DIR_LEFT;
  switch (wParam) {
    case VK_TAB:
    case VK_SPACE:
    case VK_RETURN:
      break;
    case VK_LEFT:
      dir = DIR_LEFT;
      break;
    case VK_UP:
      dir = DIR_UP;
      break;
    case VK_RIGHT:
      dir = DIR_RIGHT;
      break;
    case VK_DOWN:
      dir = DIR_DOWN;
      break;
    default:
      return FALSE;
  }
  // The key is still reported as taken, though it moves nothing now.
  if (!Ready()) return TRUE;
  LayoutCurrent();
  if (bChoose) {
    if (!bRepeat && !Layout.groups[Keys.Group()].items.empty()) {
      Choose(hwnd, Keys.Group(), Keys.Item());
      // Choosing may paint over the rings or bring another page; AccessRedraw handles both and
      // does nothing if the screen is no longer ready.
      AccessRedraw();
    }
    return TRUE;
  }
  if (wParam == VK_TAB)
    Keys.Tab(Layout, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
  else
    Keys.Move(Layout, dir);
  ShowFocus();
  return TRUE;
}

// In scan mode a click means the switch wherever the pointer is, so no position is passed in.
BOOL AccessClick(HWND hwnd) {
  if (Settings.nAccess != ACCESS_SCAN) return FALSE;
  // On the intro screen the switch is the Start button, as Space and Enter are.
  if (nScreenState == SCREEN_INTRO) {
    PressButton(StartButton[0], FALSE);
    return TRUE;
  }
  if (nScreenState != SCREEN_COLORING) return FALSE;
  if (Ready()) {
    LayoutCurrent();
    Switch(hwnd);
  }
  return TRUE;
}

BOOL AccessButtonCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  int nCode = HIWORD(wParam);
  // The second of two quick clicks can arrive as BN_DOUBLECLICKED and has to count as a press too.
  if (nCode != BN_CLICKED && nCode != BN_DOUBLECLICKED) return FALSE;
  if (Settings.nAccess != ACCESS_SCAN || nScreenState != SCREEN_COLORING || !lParam || !ButtonRecordOf(LOWORD(wParam))) return FALSE;
  return AccessClick(hwnd);
}

void AccessTimer(HWND /*hwnd*/) {
  if (Settings.nAccess != ACCESS_SCAN) return;
  if (!Ready()) {
    // After a pause the scan begins again at the top instead of going on from where it stood.
    bScanRunning = FALSE;
    return;
  }
  BOOL bSamePage = LayoutCurrent();
  if (!bSamePage || !bScanRunning) {
    RestartScan();
    bScanRunning = TRUE;
  } else {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (GetTickCount() - dwLastStep < Settings.uScanMs) return;
    Scan.Step(Layout);
    // Steps keep their pace on the timer; one held up by more than a step starts afresh.
    dwLastStep += Settings.uScanMs;
    // With steps of 1000 ms and the last at 5000, a tick at 6030 records 6000, so the next step is
    // due at 7000. A tick at 8200 would leave 2200 ms owing, so it records 8200 and no burst of
    // steps follows.
    if (GetTickCount() - dwLastStep >= Settings.uScanMs) dwLastStep = GetTickCount();
  }
  ShowFocus();
}
