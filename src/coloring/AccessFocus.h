// Where the keyboard's or the switch's focus rests: three groups (the page's areas, the colours of
// the palette page in use, the tool buttons), each a list of items in rows; the keys' moves and the
// scan's steps over them.
#pragma once

#include <windows.h>

#include <vector>

#include "coloring/AccessAreas.h"

enum AccessGroup { GROUP_AREAS, GROUP_COLORS, GROUP_TOOLS, NUM_ACCESS_GROUPS };

// An area of the page (nArea, with nButtonId 0) or a panel button (nButtonId, nArea -1), and
// its place on the screen for the arrows.
struct FocusItem {
  int nArea;
  int nButtonId;
  POINT pt;
};

struct FocusGroup {
  std::vector<FocusItem> items;
  std::vector<std::vector<int>> rows;  // indices into items, in scan order
};

struct FocusLayout {
  FocusGroup groups[NUM_ACCESS_GROUPS];
};

// A button as the layout needs it: its id and its rectangle on the screen.
struct FocusButton {
  int nId;
  RECT rc;
};

// The areas in their rows of the page (screen points: picture point + (xPage, yPage)), the colour
// buttons in the rows given (left edge, bottom, right edge), the tools likewise.
FocusLayout BuildFocusLayout(const std::vector<AccessArea>& areas, int xPage, int yPage,
                             const std::vector<std::vector<FocusButton>>& colorRows,
                             const std::vector<std::vector<FocusButton>>& toolRows);

// The keys: Tab and Shift+Tab go from group to group (empty groups left out), the arrows to the
// nearest item in their direction within the group; each group keeps the item it had.
class KeyFocus {
 public:
  KeyFocus();
  void Reset(const FocusLayout& layout);
  // A new page: its areas from the first one on; the group stays unless it has no items now.
  void NewAreas(const FocusLayout& layout);
  void Tab(const FocusLayout& layout, BOOL bBack);
  void Move(const FocusLayout& layout, AccessDirection dir);
  void SetItem(AccessGroup group, int nItem) { nItem_[group] = nItem; }
  AccessGroup Group() const { return group_; }
  int Item() const { return nItem_[group_]; }

 private:
  AccessGroup group_;
  int nItem_[NUM_ACCESS_GROUPS];
};

// The scan: it steps through the groups, then through the rows of the chosen group (left out for
// a group of one row), then through the items of the chosen row. Stepping past the end of the
// rows or the items goes back to the groups; the groups go round. A press on an item chooses it
// and the scan starts again at the top.
class ScanCursor {
 public:
  enum Level { LEVEL_GROUPS, LEVEL_ROWS, LEVEL_ITEMS };
  ScanCursor();
  void Restart(const FocusLayout& layout);
  void Step(const FocusLayout& layout);
  // TRUE when an item was chosen: *pGroup and *pItem say which.
  BOOL Press(const FocusLayout& layout, AccessGroup* pGroup, int* pItem);
  Level GetLevel() const { return level_; }
  AccessGroup Group() const { return group_; }
  // The items the focus covers now: the whole group, one row or one item.
  std::vector<int> Covered(const FocusLayout& layout) const;

 private:
  void EnterRows(const FocusLayout& layout);
  Level level_;
  AccessGroup group_;
  int nRow_;
  int nItem_;
};
