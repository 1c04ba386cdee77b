/*
 * Builds the groups of focus items and moves two independent cursors over them: KeyFocus by keys,
 * ScanCursor by timed steps and presses. Neither keeps the layout; it is passed to each call that
 * needs it, and the stored numbers fit only the layout they were set for. After a rebuild,
 * NewAreas and Restart must therefore run before the next move, step or press.
 */
#include "coloring/AccessFocus.h"

static FocusGroup ButtonGroup(const std::vector<std::vector<FocusButton>>& rows) {
  FocusGroup group;
  for (const std::vector<FocusButton>& row : rows) {
    std::vector<int> indices;
    for (const FocusButton& b : row) {
      // Item numbers run on across rows: after a first row of 10 the second starts at 10.
      indices.push_back((int)group.items.size());
      group.items.push_back({-1, b.nId, {(b.rc.left + b.rc.right) / 2, (b.rc.top + b.rc.bottom) / 2}});
    }
    group.rows.push_back(indices);
  }
  return group;
}

FocusLayout BuildFocusLayout(const std::vector<AccessArea>& areas, int xPage, int yPage,
                             const std::vector<std::vector<FocusButton>>& colorRows,
                             const std::vector<std::vector<FocusButton>>& toolRows) {
  FocusLayout layout;
  FocusGroup& group = layout.groups[GROUP_AREAS];
  std::vector<POINT> points;
  for (int i = 0; i < (int)areas.size(); i++) {
    POINT pt = {areas[i].ptFill.x + xPage, areas[i].ptFill.y + yPage};
    points.push_back(pt);
    // Items are added in the order of areas, so an index from SplitIntoRows is both item and area
    // number.
    group.items.push_back({i, 0, pt});
  }
  group.rows = SplitIntoRows(points);
  layout.groups[GROUP_COLORS] = ButtonGroup(colorRows);
  layout.groups[GROUP_TOOLS] = ButtonGroup(toolRows);
  return layout;
}

static BOOL IsEmpty(const FocusLayout& layout, int g) { return layout.groups[g].items.empty(); }

// The next group that has items, going round forwards or backwards; g itself when none has.
static AccessGroup NextGroup(const FocusLayout& layout, AccessGroup g, BOOL bBack) {
  for (int n = 1; n <= NUM_ACCESS_GROUPS; n++) {
    // Going back adds NUM_ACCESS_GROUPS - n to avoid a negative remainder: from group 0 the first
    // try is (0 + 2) % 3 = 2. The last try is g itself.
    int next = (g + (bBack ? NUM_ACCESS_GROUPS - n : n)) % NUM_ACCESS_GROUPS;
    if (!IsEmpty(layout, next)) return (AccessGroup)next;
  }
  return g;
}

// The first group that has items, from the areas on.
static AccessGroup FirstGroup(const FocusLayout& layout) {
  return IsEmpty(layout, GROUP_AREAS) ? NextGroup(layout, GROUP_AREAS, FALSE) : GROUP_AREAS;
}

KeyFocus::KeyFocus() : group_(GROUP_AREAS), nItem_() {}

void KeyFocus::Reset(const FocusLayout& layout) {
  for (int& n : nItem_) n = 0;
  // Set before NewAreas, which tests group_ for items.
  group_ = FirstGroup(layout);
  NewAreas(layout);
}

void KeyFocus::NewAreas(const FocusLayout& layout) {
  const FocusGroup& areas = layout.groups[GROUP_AREAS];
  // The leftmost item of the top row, which need not be area 0.
  nItem_[GROUP_AREAS] = areas.rows.empty() ? 0 : areas.rows[0][0];
  if (IsEmpty(layout, group_)) group_ = NextGroup(layout, group_, FALSE);
}

void KeyFocus::Tab(const FocusLayout& layout, BOOL bBack) { group_ = NextGroup(layout, group_, bBack); }

void KeyFocus::Move(const FocusLayout& layout, AccessDirection dir) {
  const FocusGroup& group = layout.groups[group_];
  if (group.items.empty()) return;
  std::vector<POINT> points;
  for (const FocusItem& item : group.items) points.push_back(item.pt);
  // The number stays as it was when nothing lies in that direction.
  nItem_[group_] = NearestInDirection(points, nItem_[group_], dir);
}

ScanCursor::ScanCursor() : level_(LEVEL_GROUPS), group_(GROUP_AREAS), nRow_(0), nItem_(0) {}

void ScanCursor::Restart(const FocusLayout& layout) {
  level_ = LEVEL_GROUPS;
  group_ = FirstGroup(layout);
  nRow_ = nItem_ = 0;
}

void ScanCursor::EnterRows(const FocusLayout& layout) {
  nRow_ = nItem_ = 0;
  // With a single row there is nothing to choose between, so the scan goes straight to its items,
  // with nRow_ at 0.
  level_ = layout.groups[group_].rows.size() > 1 ? LEVEL_ROWS : LEVEL_ITEMS;
}

void ScanCursor::Step(const FocusLayout& layout) {
  const FocusGroup& group = layout.groups[group_];
  switch (level_) {
    case LEVEL_GROUPS:
      group_ = NextGroup(layout, group_, FALSE);
      return;
    case LEVEL_ROWS:
      // Past the last row without a press the scan returns to the groups, so a wrongly chosen
      // group is left by waiting.
      if (++nRow_ >= (int)group.rows.size()) Restart(layout);
      return;
    case LEVEL_ITEMS:
      if (++nItem_ >= (int)group.rows[nRow_].size()) Restart(layout);
      return;
  }
}

// Goes one level down per press; the outputs are written only when an item is chosen.
BOOL ScanCursor::Press(const FocusLayout& layout, AccessGroup* pGroup, int* pItem) {
  if (IsEmpty(layout, group_)) return FALSE;
  switch (level_) {
    case LEVEL_GROUPS:
      EnterRows(layout);
      return FALSE;
    case LEVEL_ROWS:
      level_ = LEVEL_ITEMS;
      nItem_ = 0;
      return FALSE;
    case LEVEL_ITEMS:
      *pGroup = group_;
      *pItem = layout.groups[group_].rows[nRow_][nItem_];
      // Only after the outputs are written, as Restart resets the group, row and item they come
      // from.
      Restart(layout);
      return TRUE;
  }
  return FALSE;
}

std::vector<int> ScanCursor::Covered(const FocusLayout& layout) const {
  const FocusGroup& group = layout.groups[group_];
  if (group.items.empty()) return {};
  switch (level_) {
    case LEVEL_GROUPS: {
      std::vector<int> all;
      // Row by row, so the items come in scan order.
      for (const std::vector<int>& row : group.rows) all.insert(all.end(), row.begin(), row.end());
      return all;
    }
    case LEVEL_ROWS:
      return group.rows[nRow_];
    case LEVEL_ITEMS:
      return {group.rows[nRow_][nItem_]};
  }
  return {};
}
