/*
 * Finds the closed regions of a page with a point deep inside each, and orders points for the scan
 * and the arrow keys. FindAreas floods one region after another, reading depths that
 * DistanceToOutline has measured once for the whole page. SplitIntoRows and NearestInDirection
 * take points of any origin and return indices into the caller's vector. Nothing is kept between
 * calls.
 */
#include "coloring/AccessAreas.h"

#include <math.h>

#include <algorithm>

#include "coloring/PixelQueue.h"
#include "pages/ColorTable.h"

// Distance of every pixel to the nearest outline pixel or the page's edge, in chessboard steps
// (outline pixels 0), top row first.
static std::vector<WORD> DistanceToOutline(const BYTE* lpBits, LONG nWidth, LONG nHeight) {
  // Two passes: the first carries distances from the left and above, the second from the right and
  // below. On a blank 5 by 5 page the first pass gives the middle of the bottom row 3; the second
  // sees the edge below and lowers it to 1, while the centre stays 3.
  std::vector<WORD> dist((size_t)nWidth * nHeight);
  auto at = [&](LONG x, LONG y) -> WORD& { return dist[(size_t)y * nWidth + x]; };
  auto inside = [&](LONG x, LONG y) { return x >= 0 && y >= 0 && x < nWidth && y < nHeight; };
  // Outside the page counts as outline, so a pixel on the edge is never deeper than 1.
  auto distAt = [&](LONG x, LONG y) -> WORD { return inside(x, y) ? at(x, y) : 0; };
  for (LONG y = 0; y < nHeight; y++)
    for (LONG x = 0; x < nWidth; x++) {
      if (lpBits[(size_t)nWidth * (nHeight - 1 - y) + x] == COLOR_OUTLINE) {
        at(x, y) = 0;
        continue;
      }
      WORD d = std::min({distAt(x - 1, y), distAt(x - 1, y - 1), distAt(x, y - 1), distAt(x + 1, y - 1)});
      at(x, y) = d + 1;
    }
  for (LONG y = nHeight - 1; y >= 0; y--)
    for (LONG x = nWidth - 1; x >= 0; x--) {
      WORD& d = at(x, y);
      if (d == 0) continue;
      WORD n = std::min({distAt(x + 1, y), distAt(x + 1, y + 1), distAt(x, y + 1), distAt(x - 1, y + 1)});
      d = std::min<WORD>(d, n + 1);
    }
  return dist;
}

std::vector<AccessArea> FindAreas(const BYTE* lpBits, LONG nWidth, LONG nHeight) {
  std::vector<AccessArea> areas;
  if (!lpBits || nWidth <= 0 || nHeight <= 0) return areas;
  std::vector<WORD> dist = DistanceToOutline(lpBits, nWidth, nHeight);
  std::vector<BYTE> seen((size_t)nWidth * nHeight);
  std::vector<PixelPos> queue;
  auto open = [&](LONG x, LONG y) {
    size_t i = (size_t)y * nWidth + x;
    return !seen[i] && lpBits[(size_t)nWidth * (nHeight - 1 - y) + x] != COLOR_OUTLINE;
  };
  for (LONG y0 = 0; y0 < nHeight; y0++)
    for (LONG x0 = 0; x0 < nWidth; x0++) {
      if (!open(x0, y0)) continue;
      AccessArea area = {{x0, y0}, {x0, y0, x0 + 1, y0 + 1}, 0};
      queue.assign(1, PixelPos{x0, y0});
      // Marked when queued, not when taken out, so each pixel enters once and the queue's size is
      // the pixel count.
      seen[(size_t)y0 * nWidth + x0] = 1;
      // Entries are never removed: afterwards the queue lists the whole region for the search for
      // the fill point.
      for (size_t head = 0; head < queue.size(); head++) {
        // A copy, since push_back may move the queue's storage while p is in use.
        PixelPos p = queue[head];
        area.rcBounds.left = std::min(area.rcBounds.left, p.x);
        area.rcBounds.top = std::min(area.rcBounds.top, p.y);
        area.rcBounds.right = std::max(area.rcBounds.right, p.x + 1);
        area.rcBounds.bottom = std::max(area.rcBounds.bottom, p.y + 1);
        // Without diagonal steps, a fill cannot slip between two outline pixels that touch only at
        // their corners.
        const PixelPos next[4] = {{p.x, p.y - 1}, {p.x, p.y + 1}, {p.x - 1, p.y}, {p.x + 1, p.y}};
        for (const PixelPos& n : next) {
          if (n.x < 0 || n.y < 0 || n.x >= nWidth || n.y >= nHeight || !open(n.x, n.y)) continue;
          seen[(size_t)n.y * nWidth + n.x] = 1;
          queue.push_back(n);
        }
      }
      area.nPixels = (DWORD)queue.size();
      // Deepest inside; of those the one nearest the middle of the bounds (twice the coordinates).
      LONG xMid = area.rcBounds.left + area.rcBounds.right - 1;
      // Doubling avoids halves: for pixels 10 to 13 the bounds are 10 and 14 and the sum is 23, so
      // pixels 11 and 12 are both 1 away.
      LONG yMid = area.rcBounds.top + area.rcBounds.bottom - 1;
      WORD nBest = 0;
      long long nBestOff = 0;
      for (const PixelPos& p : queue) {
        WORD d = dist[(size_t)p.y * nWidth + p.x];
        long long dx = 2 * p.x - xMid, dy = 2 * p.y - yMid;
        long long nOff = dx * dx + dy * dy;
        // Region pixels have a depth of at least 1, so the first one always replaces the starting
        // 0.
        if (d > nBest || (d == nBest && nOff < nBestOff)) {
          nBest = d;
          nBestOff = nOff;
          area.ptFill = {p.x, p.y};
        }
      }
      areas.push_back(area);
    }
  return areas;
}

std::vector<std::vector<int>> SplitIntoRows(const std::vector<POINT>& points) {
  std::vector<std::vector<int>> rows;
  int n = (int)points.size();
  if (n == 0) return rows;
  std::vector<int> order(n);
  for (int i = 0; i < n; i++) order[i] = i;
  auto byRow = [&](int a, int b) {
    return points[a].y != points[b].y ? points[a].y < points[b].y : points[a].x < points[b].x;
  };
  std::stable_sort(order.begin(), order.end(), byRow);
  int nRows = (int)ceil(sqrt((double)n));
  for (int r = 0; r < nRows; r++) {
    // Integer bounds spread the remainder: 10 points make 4 rows with bounds 0, 2, 5, 7 and 10, so
    // 2, 3, 2 and 3 points.
    int nBegin = n * r / nRows;
    int nEnd = n * (r + 1) / nRows;
    // An empty row must not get in, as the focus code takes a row's first item unchecked.
    if (nBegin == nEnd) continue;
    std::vector<int> row(order.begin() + nBegin, order.begin() + nEnd);
    std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return points[a].x < points[b].x; });
    rows.push_back(row);
  }
  return rows;
}

int NearestInDirection(const std::vector<POINT>& points, int nFrom, AccessDirection dir) {
  const POINT& from = points[nFrom];
  int nBest = nFrom;
  long long nBestScore = 0;
  for (int i = 0; i < (int)points.size(); i++) {
    long long dx = points[i].x - from.x;
    long long dy = points[i].y - from.y;
    // Along: how far in the direction; across: how far to the side.
    long long along = dir == DIR_LEFT ? -dx : dir == DIR_RIGHT ? dx : dir == DIR_UP ? -dy : dy;
    long long across = dir == DIR_LEFT || dir == DIR_RIGHT ? dy : dx;
    if (across < 0) across = -across;
    if (i == nFrom || along <= 0) continue;
    // Within the 45-degree cone first; beyond it the side distance counts double.
    long long score = along + 2 * across + (across > along ? 1000000 : 0);
    // nBest still equal to nFrom means nothing found yet. Going right, a point 40 along and 10
    // aside scores 60, while one 20 along and 30 aside scores 1000080 and wins only if the cone is
    // empty.
    if (nBest == nFrom || score < nBestScore) {
      nBest = i;
      nBestScore = score;
    }
  }
  return nBest;
}
