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

namespace {

const uint32_t kStepMs = 1500;

// What the scan's ring covers, as the screen shows it.
bool RingOnPictureEdge() { return (null_screen_pixel(70 + 4, 300) & 0xFFFFFF) == kRingYellow; }
bool RingOnAllColours() {
  return RingPixelsOnButton(ColorButtons[0]) > 0 && RingPixelsOnButton(ColorButtons[27]) > 0;
}
bool RingOnTools() { return RingPixelsOnButton(PaletteButtons[0]) > 0 && RingPixelsOnButton(ToolButtons[0]) > 0; }

void WriteScanSettings() { std::ofstream("tintamo.ini", std::ios::binary) << "[Access]\nMode=scan\nScanSeconds=1.5\n"; }

// The scan steps (timer steps, not counting the presses) until the ring rests on the item alone,
// pressing whenever the ring covers it: the least a child needs from the top of the scan.
int ScanStepsTo(const FocusLayout& layout, AccessGroup group, int nItem) {
  ScanCursor scan;
  scan.Restart(layout);
  int nSteps = 0;
  for (int n = 0; n < 1000; n++) {
    std::vector<int> covered = scan.Covered(layout);
    bool bHas = scan.Group() == group && std::find(covered.begin(), covered.end(), nItem) != covered.end();
    if (bHas && scan.GetLevel() == ScanCursor::LEVEL_ITEMS) return nSteps;
    if (bHas) {
      AccessGroup g;
      int i;
      scan.Press(layout, &g, &i);
    } else {
      scan.Step(layout);
      nSteps++;
    }
  }
  return -1;
}

TEST(AccessScanTest, GroupsStepOnTheTimer) {
  WorkFolder folder;
  CopyPlayPages();
  WriteScanSettings();
  AppScript app;
  StartColoringScreen(app);
  auto times = std::make_shared<std::vector<uint32_t>>();
  auto mark = [=] { times->push_back(null_clock_peek()); };
  app.WaitUntil(RingOnPictureEdge, 100).Then(mark);
  app.WaitUntil([] { return RingOnAllColours() && !RingOnPictureEdge(); }, 100).Then(mark);
  app.WaitUntil([] { return RingOnTools() && !RingOnAllColours(); }, 100).Then(mark);
  app.WaitUntil([] { return RingOnPictureEdge() && !RingOnTools(); }, 100).Then(mark);
  app.Then([=] {
    ASSERT_EQ(times->size(), 4u);
    for (int i = 1; i < 4; i++) {
      // The window timer ticks every 50 ms: a step comes on the first tick after its time.
      EXPECT_GE((*times)[i] - (*times)[i - 1], kStepMs - 50) << i;
      EXPECT_LE((*times)[i] - (*times)[i - 1], kStepMs + 50) << i;
    }
  });
  app.Run();
}

// Space on the areas, on a row of them, on an area: the area fills with the colour chosen, and
// the scan starts again at the top. A click anywhere, also on a button, is the switch too.
TEST(AccessScanTest, ChoicesWithSpaceAndWithClicks) {
  WorkFolder folder;
  CopyPlayPages();
  WriteScanSettings();
  AppScript app;
  StartColoringScreen(app);
  auto layout = std::make_shared<FocusLayout>();
  app.WaitUntil(RingOnPictureEdge, 100).Then([=] {
    *layout = AccessPageLayout();
    null_key_press(VK_SPACE, ' ');
  });
  // The first row of areas: the ring leaves the edge for the row.
  app.WaitUntil([] { return !RingOnPictureEdge() && RingPixelsOnPicture() > 0; }, 2).Then([] {
    null_key_press(VK_RETURN, '\r');
  });
  auto nChosen = std::make_shared<int>();
  app.Then([=] {
    // Its first area; then Space fills it.
    *nChosen = layout->groups[GROUP_AREAS].rows[0][0];
    null_key_press(VK_SPACE, ' ');
  });
  app.WaitUntil([=] {
    const FocusItem& item = layout->groups[GROUP_AREAS].items[*nChosen];
    return lpDib[PixelOffset(item.pt.x - 70, item.pt.y - 70)] == FillColor;
  }, 100);
  app.WaitUntil(RingOnPictureEdge, 2);
  // A click on the picture while the colours are covered: their rows; a click on the frame: the
  // left edge's colours; one step on, a click on the Quit button chooses the second colour.
  app.WaitUntil(RingOnAllColours, 40).Then([] { null_click(400, 300); });
  app.WaitUntil([] { return RingPixelsOnButton(ColorButtons[9]) > 0 && !RingPixelsOnButton(ColorButtons[10]); }, 2)
      .Then([] { null_click(5, 5); });
  app.WaitUntil([] { return RingPixelsOnButton(ColorButtons[0]) > 0 && !RingPixelsOnButton(ColorButtons[1]); }, 2);
  app.WaitUntil([] { return RingPixelsOnButton(ColorButtons[1]) > 0 && !RingPixelsOnButton(ColorButtons[0]); }, 40)
      .Then([] {
        const ButtonRecord& quit = ToolButtons[0];
        null_click(quit.x + 20, quit.y + 20);
      });
  app.WaitUntil([] { return CButton == ID_FIRST_COLOR + 1; }, 10).Then([] {
    EXPECT_EQ(FillColor, ColorOfButton(PButton, ID_FIRST_COLOR + 1));
    EXPECT_TRUE(IsWindow(hWndMain));
  });
  app.WaitUntil(RingOnPictureEdge, 4);
  app.Run();
}

TEST(AccessScanTest, AClickAnywhereOnTheIntroStarts) {
  WorkFolder folder;
  CopyPlayPages();
  WriteScanSettings();
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; }).Then([] { null_click(700, 60); });
  app.WaitUntil([] { return nScreenState == SCREEN_COLORING; }, 20);
  app.Run();
}

// The most scan steps any area of each page needs (every area reached by the arrows too), and the
// farthest area of page 0 reached and filled by Space alone at the times the scan gives.
TEST(AccessScanTest, EveryAreaOfTheSixPagesWithinFifteenSteps) {
  WorkFolder folder;
  CopyPlayPages();
  WriteScanSettings();
  AppScript app;
  StartColoringScreen(app);
  auto worst = std::make_shared<std::vector<int>>();
  for (int nPage = 0; nPage < PAGE_COUNT; nPage++) {
    app.WaitUntil([=] { return nCurrentPage == nPage; }, 10).Then([=] {
      const FocusLayout& layout = AccessPageLayout();
      int nMost = 0, nFarthest = 0;
      const FocusGroup& areas = layout.groups[GROUP_AREAS];
      for (int i = 0; i < (int)areas.items.size(); i++) {
        int n = ScanStepsTo(layout, GROUP_AREAS, i);
        ASSERT_GE(n, 0) << "page " << nPage << " area " << i;
        // And by the arrows, from where the keys' focus starts.
        EXPECT_NE(ArrowsTo(areas, areas.rows[0][0], i), std::vector<int>{-1}) << "page " << nPage << " area " << i;
        if (n > nMost) nFarthest = i;
        nMost = std::max(nMost, n);
      }
      printf("page %d (%s): %zu areas, at most %d scan steps (%.1f s at 1.5 s a step) and 3 presses\n", nPage,
             kPageNames[nPage], layout.groups[GROUP_AREAS].items.size(), nMost, nMost * 1.5);
      EXPECT_LE(nMost, 15) << "page " << nPage;
      worst->push_back(nFarthest);
      null_key_press(VK_NEXT);
    });
  }
  // Page 0 again: Space at the middle of each step the way to its farthest area needs.
  auto plan = std::make_shared<std::vector<uint32_t>>();  // the steps before each press
  auto nStart = std::make_shared<uint32_t>();
  app.WaitUntil([] { return nCurrentPage == 0; }, 10);
  app.WaitUntil(RingOnPictureEdge, 10).Then([=] {
    const FocusLayout& layout = AccessPageLayout();
    int nTarget = (*worst)[0];
    const std::vector<std::vector<int>>& rows = layout.groups[GROUP_AREAS].rows;
    for (uint32_t r = 0; r < rows.size(); r++)
      for (uint32_t i = 0; i < rows[r].size(); i++)
        if (rows[r][i] == nTarget) *plan = {0, r, i};
    ASSERT_EQ(plan->size(), 3u);
    *nStart = null_clock_peek();
  });
  // A press starts the next level's steps afresh: press k comes in the middle of the
  // position plan[k] steps after press k - 1.
  auto nPress = std::make_shared<size_t>(0);
  app.WaitUntil([=] {
    if (*nPress == plan->size()) return true;
    if (null_clock_peek() < *nStart + (*plan)[*nPress] * kStepMs + kStepMs / 2) return false;
    null_key_press(VK_SPACE, ' ');
    *nStart = null_clock_peek();
    ++*nPress;
    return false;
  }, 2000);
  app.WaitUntil([=] {
    const FocusItem& item = AccessPageLayout().groups[GROUP_AREAS].items[(*worst)[0]];
    return lpDib[PixelOffset(item.pt.x - 70, item.pt.y - 70)] == FillColor;
  }, 100);
  app.Run();
}

}  // namespace
