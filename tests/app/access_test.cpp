// Colouring with the keyboard alone (keys mode) and with one switch (scan mode): the focus ring
// on the screen, the fills and choices it makes, and the scan's steps on the window timer.
#include <fstream>
#include <memory>
#include <queue>

#include "coloring/Access.h"
#include "coloring_screen.h"
#include "pages/PageTurn.h"

namespace {

const uint32_t kRingYellow = 0xFFD600;

int RingPixelsIn(int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; y++)
    for (int x = left; x < right; x++) n += (null_screen_pixel(x, y) & 0xFFFFFF) == kRingYellow;
  return n;
}
int RingPixelsOnPicture() { return RingPixelsIn(70, 70, 730, 530); }
int RingPixelsOnButton(const ButtonRecord& b) { return RingPixelsIn(b.x, b.y, b.x + b.nWidth, b.y + b.nHeight); }

// The arrow keys that lead from one item of a group to another, by the group's own moves;
// empty when there is no way.
std::vector<int> ArrowsTo(const FocusGroup& group, int nFrom, int nTo) {
  static const struct {
    AccessDirection dir;
    int vk;
  } kArrows[] = {{DIR_LEFT, VK_LEFT}, {DIR_UP, VK_UP}, {DIR_RIGHT, VK_RIGHT}, {DIR_DOWN, VK_DOWN}};
  std::vector<POINT> points;
  for (const FocusItem& item : group.items) points.push_back(item.pt);
  std::vector<int> from(points.size(), -1), key(points.size());
  std::queue<int> open;
  open.push(nFrom);
  from[nFrom] = nFrom;
  while (!open.empty()) {
    int n = open.front();
    open.pop();
    for (const auto& a : kArrows) {
      int next = NearestInDirection(points, n, a.dir);
      if (from[next] >= 0) continue;
      from[next] = n;
      key[next] = a.vk;
      open.push(next);
    }
  }
  std::vector<int> keys;
  if (from[nTo] < 0) return {-1};
  for (int n = nTo; n != nFrom; n = from[n]) keys.insert(keys.begin(), key[n]);
  return keys;
}

void PressKeys(const std::vector<int>& keys) {
  for (int vk : keys) null_key_press(vk, vk == VK_RETURN ? '\r' : vk == VK_TAB ? '\t' : 0);
}

std::vector<BYTE> PageImage() { return std::vector<BYTE>(lpDib, lpDib + PAGE_PIXELS); }

// The colour button k of the first three, and each area's colour by its number.
int ColourFor(int nArea) { return nArea % 3; }

TEST(AccessKeysTest, EveryAreaOfPageZeroByKeysAsByClicks) {
  WorkFolder folder;
  CopyPlayPages();
  std::ofstream("tintamo.ini", std::ios::binary) << "[Access]\nMode=keys\n";
  AppScript app;
  StartColoringScreen(app);
  auto layout = std::make_shared<FocusLayout>();
  auto byKeys = std::make_shared<std::vector<BYTE>>();
  auto fresh = std::make_shared<std::vector<BYTE>>();
  auto done = std::make_shared<size_t>(0);
  app.Then([=] {
    *layout = AccessPageLayout();
    *fresh = PageImage();
    ASSERT_GT(layout->groups[GROUP_AREAS].items.size(), 20u);
    // The focus starts on the first area: a ring on the picture, none in the page.
    EXPECT_GT(RingPixelsOnPicture(), 0);
    EXPECT_EQ(*fresh, PageImage());
  });
  // Each area in turn: Tab to the colours, arrows to its colour, Enter; Tab twice back to the
  // areas, arrows to it, Enter.
  auto keysFill = [=]() -> bool {
    const FocusGroup& areas = layout->groups[GROUP_AREAS];
    static int nColourAt = 0, nAreaAt = areas.rows[0][0];  // where the focus starts
    if (*done > 0) {
      const FocusItem& last = areas.items[*done - 1];
      int nWant = ColorOfButton(PButton, ID_FIRST_COLOR + ColourFor((int)*done - 1));
      if (lpDib[PixelOffset(last.pt.x - 70, last.pt.y - 70)] != nWant) return false;
    }
    if (*done == areas.items.size()) return true;
    int nArea = (int)*done;
    std::vector<int> keys = {VK_TAB};
    for (int vk : ArrowsTo(layout->groups[GROUP_COLORS], nColourAt, ColourFor(nArea))) keys.push_back(vk);
    keys.insert(keys.end(), {VK_RETURN, VK_TAB, VK_TAB});
    std::vector<int> arrows = ArrowsTo(areas, nAreaAt, nArea);
    EXPECT_NE(arrows, std::vector<int>{-1}) << "area " << nArea << " cannot be reached by the arrows";
    for (int vk : arrows) keys.push_back(vk);
    keys.push_back(VK_RETURN);
    PressKeys(keys);
    nColourAt = ColourFor(nArea);
    nAreaAt = nArea;
    ++*done;
    return false;
  };
  app.WaitUntil(keysFill, 20000).Then([=] {
    *byKeys = PageImage();
    EXPECT_NE(*byKeys, *fresh);
    EXPECT_GT(ScreenMismatches(), 0);  // the ring over the last area
    PressKeys({VK_TAB});               // to the colours: the ring leaves the picture
  });
  app.Then([=] {
    EXPECT_EQ(ScreenMismatches(), 0);
    EXPECT_EQ(RingPixelsOnPicture(), 0);
    int nLast = (int)layout->groups[GROUP_AREAS].items.size() - 1;
    EXPECT_GT(RingPixelsOnButton(ColorButtons[ColourFor(nLast)]), 0);
    null_key_press('C', 'c');
  });
  app.WaitUntil([=] { return PageImage() == *fresh; }, 400);
  // The same fills by clicks.
  auto clicked = std::make_shared<size_t>(0);
  app.WaitUntil(
      [=] {
        const FocusGroup& areas = layout->groups[GROUP_AREAS];
        if (*clicked > 0) {
          const FocusItem& last = areas.items[*clicked - 1];
          if (lpDib[PixelOffset(last.pt.x - 70, last.pt.y - 70)] != FillColor) return false;
        }
        if (*clicked == areas.items.size()) return true;
        const ButtonRecord& b = ColorButtons[ColourFor((int)*clicked)];
        null_click(b.x + 20, b.y + 20);
        null_click(areas.items[*clicked].pt.x, areas.items[*clicked].pt.y);
        ++*clicked;
        return false;
      },
      20000);
  auto stored = std::make_shared<Bytes>();
  app.Then([=] {
    EXPECT_EQ(PageImage(), *byKeys);
    null_key_press('Q', 'q');
  });
  app.Run();
  // What the page file holds is the page image: no ring in it.
  Bytes file = ReadBytes(kPageNames[0]);
  ASSERT_EQ(file.size(), kPage8FileSize);
  EXPECT_TRUE(std::equal(byKeys->begin(), byKeys->end(), file.begin() + 1078));
}

}  // namespace
