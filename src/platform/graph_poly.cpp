// FillPoly: the interior as horizontal spans, then the closed outline with the line style.
//
// A pixel belongs to the interior when its point lies inside the polygon by the even-odd rule;
// each edge counts on the rows from its upper end up to, not including, its lower end. The
// crossing of an edge with a row is kept exactly as an integer and a remainder, so a left
// crossing rounds up and a right one down and the fill never reaches past the edge that the
// outline draws over it. Faces of a cube are a handful of rows: everything lives in local
// arrays and rows are filled with memset.
#include <algorithm>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_internal.h"

namespace platform {

namespace graph_detail {

namespace {

struct Edge {
  int yNext;    // the row the edge is at now
  int yEnd;     // first row no longer crossed
  int q, r;     // crossing x = q + r / dy, 0 <= r < dy
  int stepQ, stepR, dy;
};

constexpr int kLocalEdges = 16;

inline int FloorDiv(long long a, long long b) {
  long long d = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --d;
  return static_cast<int>(d);
}

void FillInterior(std::uint16_t n, const PointType* points, int vx, int vy, const ClipRect& c,
                  Edge* edges, long long* keys) {
  int yMin = points[0].y + vy, yMax = yMin;
  int xMin = points[0].x + vx, xMax = xMin;
  for (int i = 1; i < n; ++i) {
    const int x = points[i].x + vx, y = points[i].y + vy;
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
  }
  const int rowLo = std::max(yMin, c.y1);
  const int rowHi = std::min(yMax, c.y2);
  if (rowLo > rowHi || xMax < c.x1 || xMin > c.x2) return;

  int edgeCount = 0;
  for (int i = 0; i < n; ++i) {
    const PointType& pa = points[i];
    const PointType& pb = points[i + 1 < n ? i + 1 : 0];
    int xt = pa.x + vx, yt = pa.y + vy, xb = pb.x + vx, yb = pb.y + vy;
    if (yt == yb) continue;
    if (yt > yb) {
      std::swap(xt, xb);
      std::swap(yt, yb);
    }
    if (yb <= rowLo || yt > rowHi) continue;
    Edge& e = edges[edgeCount++];
    const int dx = xb - xt, dy = yb - yt;
    const int y0 = std::max(yt, rowLo);
    e.yNext = y0;
    e.yEnd = yb;
    e.dy = dy;
    e.stepQ = FloorDiv(dx, dy);
    e.stepR = dx - e.stepQ * dy;
    if (y0 == yt) {
      e.q = xt;
      e.r = 0;
    } else {
      const long long num = static_cast<long long>(y0 - yt) * dx;
      const int fq = FloorDiv(num, dy);
      e.q = xt + fq;
      e.r = static_cast<int>(num - static_cast<long long>(fq) * dy);
    }
  }
  if (edgeCount < 2) return;

  const int lastRow = std::min(rowHi, c.y2);
  for (int y = rowLo; y <= lastRow; ++y) {
    int k = 0;
    for (int i = 0; i < edgeCount; ++i) {
      Edge& e = edges[i];
      if (y < e.yNext || y >= e.yEnd) continue;
      // 2q + 1 for a crossing strictly between q and q + 1: left ends take the ceiling, right
      // ends the floor, and that order among crossings is all the spans depend on.
      const long long key = 2LL * e.q + (e.r > 0 ? 1 : 0);
      int j = k++;
      while (j > 0 && keys[j - 1] > key) {
        keys[j] = keys[j - 1];
        --j;
      }
      keys[j] = key;
      e.q += e.stepQ;
      e.r += e.stepR;
      if (e.r >= e.dy) {
        e.r -= e.dy;
        ++e.q;
      }
      ++e.yNext;
    }
    for (int j = 0; j + 1 < k; j += 2) {
      const long long left = (keys[j] >> 1) + (keys[j] & 1);
      const long long right = keys[j + 1] >> 1;
      const int x1 = static_cast<int>(std::max<long long>(left, c.x1));
      const int x2 = static_cast<int>(std::min<long long>(right, c.x2));
      if (x1 <= x2) FillSpan(y, x1, x2);
    }
  }
}

}  // namespace

}  // namespace graph_detail

void FillPoly(std::uint16_t numPoints, const PointType* points) {
  using namespace graph_detail;
  MarkScreenChanged();
  if (numPoints == 0 || points == nullptr) return;
  const int vx = state.viewPort.x1, vy = state.viewPort.y1;
  const ClipRect c = CurrentClip();

  if (numPoints >= 3) {
    if (numPoints <= kLocalEdges) {
      Edge edges[kLocalEdges];
      long long keys[kLocalEdges];
      FillInterior(numPoints, points, vx, vy, c, edges, keys);
    } else {
      // Large polygons are rare; their tables are kept between calls so they are made once.
      static std::vector<Edge> edges;
      static std::vector<long long> keys;
      if (edges.size() < numPoints) {
        edges.resize(numPoints);
        keys.resize(numPoints);
      }
      FillInterior(numPoints, points, vx, vy, c, edges.data(), keys.data());
    }
  }

  for (int i = 0; i < numPoints; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[i + 1 < numPoints ? i + 1 : 0];
    if (numPoints > 1 && i + 1 == numPoints && a.x == b.x && a.y == b.y) break;
    DrawLineAbs(vx + a.x, vy + a.y, vx + b.x, vy + b.y, c);
  }
}

}  // namespace platform
