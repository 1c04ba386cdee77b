// Whether a join closes an area is told from the join's surroundings: the number of paper parts
// changes by the change in ink parts (kept in a union-find) less the change in the Euler number
// (from the 2x2 blocks the join touches), and only the small pieces a join cuts off are walked.
// Every end thus costs the same however large the page's areas, and the page is walked again
// only where a join is kept.
#include "ink_gaps.h"

#include <algorithm>
#include <cstdlib>

#include "asset_files.h"

namespace {
const int W = PAGE_WIDTH, H = PAGE_HEIGHT;
const int FRAME = W * H;          // the union-find's node for the ink taken to lie round the page
const int WIDEST_GAP = 9;         // pixels; wider gaps between a line's end and other ink stay open
const int RING = 3;               // a line's end is seen on the square ring this far around a pixel
const int THINNEST_CROSSING = 8;  // ring pixels a thin line covers at most where it crosses
const int RING_PIXELS = 8 * RING;
const int OWN_LINE_STEPS = 3 * WIDEST_GAP;

bool OnPage(int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; }

class GapCloser {
 public:
  explicit GapCloser(std::vector<uint8_t>& ink);
  void Close();

 private:
  bool InkAt(int x, int y) const { return OnPage(x, y) && ink_[y * W + x]; }
  // Ink once the join is drawn; beyond the page there is ink (the frame).
  bool InkAfter(int x, int y) const { return !OnPage(x, y) || ink_[y * W + x] || joined_[y * W + x] == joinMark_; }
  bool IsLineEnd(int x, int y) const;
  int Find(int p);
  void Unite(int p, int q) { parent_[Find(p)] = Find(q); }
  void UniteWithNeighbours(int p);
  void MarkOwnLine(int x, int y);
  void DrawJoin(int x0, int y0, int x1, int y1);
  int BlockTerm(int qx, int qy, bool after) const;
  int AreasGained();
  bool IsSmallPiece(int start, int base);
  void LabelArea(int start);
  void KeepJoin();

  std::vector<uint8_t>& ink_;
  std::vector<int> parent_;                      // ink parts, 8-neighbour, and FRAME
  std::vector<int> area_, areaSize_;             // the area of each paper pixel, and its size
  std::vector<int> own_, joined_, seen_, block_;  // marks: own line, join, walks, 2x2 blocks counted
  std::vector<int> join_, walk_;                 // the join's new ink; a walk's stack
  int mark_ = 0, ownMark_ = 0, joinMark_ = 0;
};

GapCloser::GapCloser(std::vector<uint8_t>& ink)
    : ink_(ink), parent_(W * H + 1), area_(W * H, -1), own_(W * H, 0), joined_(W * H, 0), seen_(W * H, 0),
      block_((W + 1) * (H + 1), 0) {
  for (int p = 0; p <= FRAME; p++) parent_[p] = p;
  for (int p = 0; p < W * H; p++)
    if (ink_[p]) UniteWithNeighbours(p);
  for (int p = 0; p < W * H; p++)
    if (!ink_[p] && area_[p] < 0) LabelArea(p);
}

// Gives the paper reached from start a new area.
void GapCloser::LabelArea(int start) {
  const int id = int(areaSize_.size()), walk = ++mark_;
  int size = 0;
  walk_.assign(1, start);
  seen_[start] = walk;
  while (!walk_.empty()) {
    int q = walk_.back();
    walk_.pop_back();
    area_[q] = id;
    size++;
    const int x = q % W, y = q / W, next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next) {
      int r = n[1] * W + n[0];
      if (OnPage(n[0], n[1]) && !ink_[r] && seen_[r] != walk) seen_[r] = walk, walk_.push_back(r);
    }
  }
  areaSize_.push_back(size);
}

// The end of a thin line: the ring around the pixel meets ink in one short run only (the line
// it belongs to), where a pixel inside a line meets two, and one at a junction more.
bool GapCloser::IsLineEnd(int x, int y) const {
  bool ring[RING_PIXELS];
  int n = 0;
  for (int i = -RING; i < RING; i++) ring[n++] = InkAt(x + i, y - RING);
  for (int i = -RING; i < RING; i++) ring[n++] = InkAt(x + RING, y + i);
  for (int i = RING; i > -RING; i--) ring[n++] = InkAt(x + i, y + RING);
  for (int i = RING; i > -RING; i--) ring[n++] = InkAt(x - RING, y + i);
  int runs = 0, inked = 0;
  for (int i = 0; i < RING_PIXELS; i++) {
    inked += ring[i];
    runs += ring[i] && !ring[(i + RING_PIXELS - 1) % RING_PIXELS];
  }
  return runs == 1 && inked <= THINNEST_CROSSING;
}

int GapCloser::Find(int p) {
  while (parent_[p] != p) p = parent_[p] = parent_[parent_[p]];
  return p;
}

void GapCloser::UniteWithNeighbours(int p) {
  const int x = p % W, y = p / W;
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++) {
      if (!OnPage(x + dx, y + dy)) Unite(p, FRAME);
      else if (ink_[(y + dy) * W + x + dx]) Unite(p, (y + dy) * W + x + dx);
    }
}

// The ink reached from (x, y) along the ink within OWN_LINE_STEPS moves: the line the end
// belongs to, marked with ownMark_.
void GapCloser::MarkOwnLine(int x, int y) {
  ownMark_ = ++mark_;
  std::vector<int> front = {y * W + x}, next;
  own_[front[0]] = ownMark_;
  for (int step = 0; step < OWN_LINE_STEPS && !front.empty(); step++) {
    next.clear();
    for (int p : front)
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          int nx = p % W + dx, ny = p / W + dy;
          if (InkAt(nx, ny) && own_[ny * W + nx] != ownMark_) {
            own_[ny * W + nx] = ownMark_;
            next.push_back(ny * W + nx);
          }
        }
    front.swap(next);
  }
}

// The paper pixels a 3-pixel line from (x0, y0) to (x1, y1) covers, into join_.
void GapCloser::DrawJoin(int x0, int y0, int x1, int y1) {
  joinMark_ = ++mark_;
  join_.clear();
  int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; i++) {
    int x = x0 + (steps ? (x1 - x0) * i / steps : 0), y = y0 + (steps ? (y1 - y0) * i / steps : 0);
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        int p = (y + dy) * W + x + dx;
        if (OnPage(x + dx, y + dy) && !ink_[p] && joined_[p] != joinMark_) joined_[p] = joinMark_, join_.push_back(p);
      }
  }
}

// The 2x2 block whose bottom-right pixel is (qx, qy) in the Euler number of 8-neighbour ink,
// times 4: 1 for one inked pixel, -1 for three, -2 for two across a diagonal.
int GapCloser::BlockTerm(int qx, int qy, bool after) const {
  auto at = [&](int x, int y) { return after ? InkAfter(x, y) : !OnPage(x, y) || ink_[y * W + x]; };
  bool a = at(qx - 1, qy - 1), b = at(qx, qy - 1), c = at(qx - 1, qy), d = at(qx, qy);
  int n = a + b + c + d;
  return n == 1 ? 1 : n == 3 ? -1 : n == 2 && a == d ? -2 : 0;
}

// A walk over the paper left once the join is drawn from start: whether it ends before it
// reaches SMALLEST_AREA pixels. A walk that meets an earlier one (marked after base) is as large
// as that one was: an earlier small piece is walked whole, so it was a large one.
bool GapCloser::IsSmallPiece(int start, int base) {
  const int walk = ++mark_;
  int size = 0;
  walk_.assign(1, start);
  seen_[start] = walk;
  while (!walk_.empty()) {
    int q = walk_.back();
    walk_.pop_back();
    if (++size >= SMALLEST_AREA) return false;
    const int x = q % W, y = q / W, next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next) {
      if (InkAfter(n[0], n[1])) continue;
      int r = n[1] * W + n[0];
      if (seen_[r] == walk) continue;
      if (seen_[r] > base) return false;
      seen_[r] = walk;
      walk_.push_back(r);
    }
  }
  return true;
}

// How many more areas of SMALLEST_AREA pixels or more there are once join_ is drawn. The areas
// it crosses (r) become as many pieces as the change in paper parts says, of which those walked
// whole are small.
int GapCloser::AreasGained() {
  if (join_.empty()) return 0;
  std::vector<int> roots, crossed;
  for (int p : join_) {
    const int x = p % W, y = p / W;
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        if (!OnPage(x + dx, y + dy)) roots.push_back(Find(FRAME));
        else if (ink_[(y + dy) * W + x + dx]) roots.push_back(Find((y + dy) * W + x + dx));
      }
    crossed.push_back(area_[p]);
  }
  for (std::vector<int>* list : {&roots, &crossed}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  const int inkPartsGained = 1 - int(roots.size());
  const int blocks = ++mark_;
  int euler4 = 0;
  for (int p : join_)
    for (int qy = p / W; qy <= p / W + 1; qy++)
      for (int qx = p % W; qx <= p % W + 1; qx++) {
        int& seen = block_[qy * (W + 1) + qx];
        if (seen == blocks) continue;
        seen = blocks;
        euler4 += BlockTerm(qx, qy, true) - BlockTerm(qx, qy, false);
      }
  const int pieces = int(crossed.size()) + inkPartsGained - euler4 / 4;
  int largeBefore = 0;
  for (int a : crossed) largeBefore += areaSize_[a] >= SMALLEST_AREA;
  const int base = mark_;
  int small = 0;
  for (int p : join_) {
    const int x = p % W, y = p / W, next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next)
      if (!InkAfter(n[0], n[1]) && seen_[n[1] * W + n[0]] <= base) small += IsSmallPiece(n[1] * W + n[0], base);
  }
  return pieces - small - largeBefore;
}

// Draws join_ and gives the pieces of the areas it crossed new areas.
void GapCloser::KeepJoin() {
  for (int p : join_) ink_[p] = 1, area_[p] = -1;
  for (int p : join_) UniteWithNeighbours(p);
  const int firstNew = int(areaSize_.size());
  for (int p : join_) {
    const int x = p % W, y = p / W, next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next)
      if (OnPage(n[0], n[1]) && !ink_[n[1] * W + n[0]] && area_[n[1] * W + n[0]] < firstNew) LabelArea(n[1] * W + n[0]);
  }
}

void GapCloser::Close() {
  // The ends, none within RING of one found before it.
  std::vector<std::pair<int, int>> ends;
  std::vector<uint8_t> nearEnd(W * H, 0);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      if (!ink_[y * W + x] || nearEnd[y * W + x] || !IsLineEnd(x, y)) continue;
      ends.push_back({x, y});
      for (int dy = -RING; dy <= RING; dy++)
        for (int dx = -RING; dx <= RING; dx++)
          if (OnPage(x + dx, y + dy)) nearEnd[(y + dy) * W + x + dx] = 1;
    }
  for (const auto& e : ends) {
    MarkOwnLine(e.first, e.second);
    int bestX = -1, bestY = -1, bestDistance = WIDEST_GAP * WIDEST_GAP + 1;
    for (int dy = -WIDEST_GAP; dy <= WIDEST_GAP; dy++)
      for (int dx = -WIDEST_GAP; dx <= WIDEST_GAP; dx++) {
        int x = e.first + dx, y = e.second + dy, d = dx * dx + dy * dy;
        if (d < bestDistance && InkAt(x, y) && own_[y * W + x] != ownMark_) bestX = x, bestY = y, bestDistance = d;
      }
    if (bestX < 0) continue;
    DrawJoin(e.first, e.second, bestX, bestY);
    if (AreasGained() > 0) KeepJoin();
  }
}
}  // namespace

void CloseGaps(std::vector<uint8_t>& ink) { GapCloser(ink).Close(); }
