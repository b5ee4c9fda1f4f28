// FillPoly: the interior as horizontal spans, then the closed outline with the line style.
//
// A pixel belongs to the interior when its point lies inside the polygon by the even-odd rule;
// each edge counts on the rows from its upper end up to, not including, its lower end. The
// crossing of an edge with a row is kept exactly as an integer and a remainder, so a left
// crossing rounds up and a right one down and the fill never reaches past the edge that the
// outline draws over it.
//
// The faces of the cubes, tens of thousands per picture, are small convex quadrilaterals.
// Every polygon whose outline runs down on one side and up on the other (every convex one)
// crosses each row exactly twice, so it is filled by walking those two chains of edges row by
// row with no sorting and no tables; anything else takes the general path that sorts each
// row's crossings.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_internal.h"

namespace platform {

namespace graph_detail {

namespace {

constexpr int kLocalPoints = 16;

// One edge's crossing with the current row, x = q + r / dy with 0 <= r < dy.
struct Edge {
  int yNext;  // the row the crossing is for
  int yEnd;   // first row no longer crossed
  int q, r;
  int stepQ, stepR, dy;
};

// Floor of a / b for b > 0. The 32-bit form is the common one: a 64-bit division costs several
// times as much and is needed only where an edge is entered below its top.
inline int FloorDiv(int a, int b) {
  const int d = a / b;
  return (a % b < 0) ? d - 1 : d;
}
inline int FloorDiv64(long long a, long long b) {
  const long long d = a / b;
  return static_cast<int>((a % b < 0) ? d - 1 : d);
}

// The edge from (xt, yt) down to (xb, yb), yt < yb, entered at row y0 (yt <= y0 < yb).
inline void SetUpEdge(Edge& e, int xt, int yt, int xb, int yb, int y0) {
  const int dx = xb - xt, dy = yb - yt;
  e.yNext = y0;
  e.yEnd = yb;
  e.dy = dy;
  if (dx >= 0 && dx < dy) {
    e.stepQ = 0;
    e.stepR = dx;
  } else if (dx < 0 && -dx < dy) {
    e.stepQ = -1;
    e.stepR = dx + dy;
  } else {
    e.stepQ = FloorDiv(dx, dy);
    e.stepR = dx - e.stepQ * dy;
  }
  if (y0 == yt) {
    e.q = xt;
    e.r = 0;
  } else {
    const long long num = static_cast<long long>(y0 - yt) * dx;
    const int fq = FloorDiv64(num, dy);
    e.q = xt + fq;
    e.r = static_cast<int>(num - static_cast<long long>(fq) * dy);
  }
}

// 2q + 1 for a crossing strictly between q and q + 1: left ends take the ceiling, right ends
// the floor, and that order among crossings is all the spans depend on.
inline long long CrossingKey(const Edge& e) { return 2LL * e.q + (e.r > 0 ? 1 : 0); }

inline void Advance(Edge& e) {
  e.q += e.stepQ;
  e.r += e.stepR;
  const bool carry = e.r >= e.dy;
  e.q += carry;
  e.r -= carry ? e.dy : 0;
  ++e.yNext;
}

inline void FillBetween(int y, long long leftKey, long long rightKey, const ClipRect& c) {
  const long long left = (leftKey >> 1) + (leftKey & 1);
  const long long right = rightKey >> 1;
  const int x1 = static_cast<int>(std::max<long long>(left, c.x1));
  const int x2 = static_cast<int>(std::min<long long>(right, c.x2));
  if (x1 <= x2) FillSpan(y, x1, x2);
}

// The polygon in absolute coordinates, with its rows inside the clip rectangle.
struct Outline {
  const int* x;
  const int* y;
  int n;
  int rowLo, rowHi;
};

// One side of a monotone polygon: the edges met when walking from the top vertex in one
// direction, each descending or horizontal.
struct Chain {
  int at;   // the vertex the current edge starts from
  int dir;  // +1 or -1 around the polygon
  Edge e;
};

// Moves the chain on to the edge that crosses row y and sets it up there.
inline void EnterRow(Chain& ch, const Outline& p, int y) {
  for (int steps = 0; steps < p.n; ++steps) {
    const int next = ch.at + ch.dir < 0 ? p.n - 1 : (ch.at + ch.dir >= p.n ? 0 : ch.at + ch.dir);
    if (p.y[next] > y) {
      SetUpEdge(ch.e, p.x[ch.at], p.y[ch.at], p.x[next], p.y[next], y);
      ch.at = next;
      return;
    }
    ch.at = next;
  }
}

// True when the outline goes down and then up only once around: every row between its top and
// bottom is then crossed exactly twice.
bool IsMonotone(const Outline& p) {
  int changes = 0, first = 0, last = 0;
  for (int i = 0; i < p.n; ++i) {
    const int d = p.y[i + 1 < p.n ? i + 1 : 0] - p.y[i];
    if (d == 0) continue;
    const int s = d > 0 ? 1 : -1;
    if (first == 0)
      first = s;
    else if (s != last)
      ++changes;
    last = s;
  }
  if (first != 0 && first != last) ++changes;
  return changes == 2;
}

void FillMonotone(const Outline& p, const ClipRect& c) {
  int top = 0, yBottom = p.y[0];
  for (int i = 1; i < p.n; ++i) {
    if (p.y[i] < p.y[top]) top = i;
    yBottom = std::max(yBottom, p.y[i]);
  }
  const int rowStart = std::max(p.y[top], p.rowLo);
  const int rowEnd = std::min(yBottom - 1, p.rowHi);
  if (rowStart > rowEnd) return;
  Chain a{top, 1, {}}, b{top, -1, {}};
  EnterRow(a, p, rowStart);
  EnterRow(b, p, rowStart);
  for (int y = rowStart; y <= rowEnd; ++y) {
    if (y >= a.e.yEnd) EnterRow(a, p, y);
    if (y >= b.e.yEnd) EnterRow(b, p, y);
    const long long ka = CrossingKey(a.e), kb = CrossingKey(b.e);
    FillBetween(y, std::min(ka, kb), std::max(ka, kb), c);
    Advance(a.e);
    Advance(b.e);
  }
}

// Any polygon: every row's crossings sorted, spans between pairs.
void FillEvenOdd(const Outline& p, const ClipRect& c, Edge* edges, long long* keys) {
  int edgeCount = 0;
  for (int i = 0; i < p.n; ++i) {
    const int j = i + 1 < p.n ? i + 1 : 0;
    int xt = p.x[i], yt = p.y[i], xb = p.x[j], yb = p.y[j];
    if (yt == yb) continue;
    if (yt > yb) {
      std::swap(xt, xb);
      std::swap(yt, yb);
    }
    if (yb <= p.rowLo || yt > p.rowHi) continue;
    SetUpEdge(edges[edgeCount++], xt, yt, xb, yb, std::max(yt, p.rowLo));
  }
  for (int y = p.rowLo; y <= p.rowHi; ++y) {
    int k = 0;
    for (int i = 0; i < edgeCount; ++i) {
      Edge& e = edges[i];
      if (y < e.yNext || y >= e.yEnd) continue;
      const long long key = CrossingKey(e);
      int j = k++;
      while (j > 0 && keys[j - 1] > key) {
        keys[j] = keys[j - 1];
        --j;
      }
      keys[j] = key;
      Advance(e);
    }
    for (int j = 0; j + 1 < k; j += 2) FillBetween(y, keys[j], keys[j + 1], c);
  }
}

// x, y: room for n absolute points; edges, keys: room for n entries.
void FillInterior(std::uint16_t numPoints, const PointType* points, int vx, int vy, const ClipRect& c,
                  int* x, int* y, Edge* edges, long long* keys) {
  int n = numPoints;
  // A repeated first point closes nothing more than the outline already does.
  if (points[n - 1].x == points[0].x && points[n - 1].y == points[0].y) --n;
  if (n < 3) return;
  int yMin = points[0].y + vy, yMax = yMin, xMin = points[0].x + vx, xMax = xMin;
  for (int i = 0; i < n; ++i) {
    x[i] = points[i].x + vx;
    y[i] = points[i].y + vy;
    yMin = std::min(yMin, y[i]);
    yMax = std::max(yMax, y[i]);
    xMin = std::min(xMin, x[i]);
    xMax = std::max(xMax, x[i]);
  }
  const Outline p{x, y, n, std::max(yMin, c.y1), std::min(yMax, c.y2)};
  if (p.rowLo > p.rowHi || xMax < c.x1 || xMin > c.x2) return;
  if (IsMonotone(p))
    FillMonotone(p, c);
  else
    FillEvenOdd(p, c, edges, keys);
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
    if (numPoints <= kLocalPoints) {
      int x[kLocalPoints], y[kLocalPoints];
      Edge edges[kLocalPoints];
      long long keys[kLocalPoints];
      FillInterior(numPoints, points, vx, vy, c, x, y, edges, keys);
    } else {
      // Large polygons are rare; their tables are kept between calls so they are made once.
      static std::vector<int> xs, ys;
      static std::vector<Edge> edges;
      static std::vector<long long> keys;
      if (edges.size() < numPoints) {
        xs.resize(numPoints);
        ys.resize(numPoints);
        edges.resize(numPoints);
        keys.resize(numPoints);
      }
      FillInterior(numPoints, points, vx, vy, c, xs.data(), ys.data(), edges.data(), keys.data());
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
