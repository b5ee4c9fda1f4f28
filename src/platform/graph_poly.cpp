// FillPoly: the interior as horizontal spans, then the closed outline with the line style.
//
// A pixel belongs to the interior when its point lies inside the polygon by the even-odd rule;
// each edge counts on the rows from its upper end up to, not including, its lower end. The
// crossing of an edge with a row is kept exactly as an integer and a remainder, so a left
// crossing rounds up and a right one down and the fill never reaches past the edge that the
// outline draws over it.
//
// The faces of the cubes, tens of thousands per picture, are small convex quadrilaterals; those
// that fit in 16 x 16 pixels inside the clip rectangle are drawn whole by DrawSmallFace
// (graph_poly_small.cpp). Of the rest, every polygon whose outline runs down on one side and up
// on the other (every convex one) crosses each row exactly twice, so it is filled by walking
// those two chains of edges row by row with no sorting; anything else takes the general path
// that sorts each row's crossings.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/detail/graph_internal.h"
#include "platform/fill_rule.h"
#include "platform/graph.h"

namespace platform {

namespace graph_detail {

namespace {

constexpr int kLocalPoints = 16;

using fill_rule::Advance;
using fill_rule::CrossingKey;
using fill_rule::Edge;
using fill_rule::SetUpEdge;
using fill_rule::Step;

inline void FillBetween(int y, long long leftKey, long long rightKey, const ClipRect& c) {
  const long long left = fill_rule::SpanStart(leftKey);
  const long long right = fill_rule::SpanEnd(rightKey);
  const int x1 = static_cast<int>(std::max<long long>(left, c.x1));
  const int x2 = static_cast<int>(std::min<long long>(right, c.x2));
  if (x1 <= x2) FillSpan(y, x1, x2);
}

// Edges shorter than this many rows are walked in fixed point.
constexpr int kShortEdge = 256;

// ceil(2^32 / dy) and floor(2^32 / dy). A step of dx * ceil (dx >= 0) or -|dx| * floor (dx < 0)
// is never below dx * 2^32 / dy and above it by less than |dx|; over fewer than dy rows that
// stays below dy |dx| < 2^32 / dy for dy < 256 and |dx| < 65536, so the walked value is less
// than 1 / dy above the exact crossing, whose fraction is a whole number of 1 / dy.
constexpr std::array<std::uint64_t, kShortEdge> kReciprocalUp = [] {
  std::array<std::uint64_t, kShortEdge> r{};
  for (std::uint64_t d = 1; d < kShortEdge; ++d) r[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
  return r;
}();
constexpr std::array<std::uint64_t, kShortEdge> kReciprocalDown = [] {
  std::array<std::uint64_t, kShortEdge> r{};
  for (std::uint64_t d = 1; d < kShortEdge; ++d) r[d] = (std::uint64_t{1} << 32) / d;
  return r;
}();

// The polygon in absolute coordinates, with its rows inside the clip rectangle.
struct Outline {
  const int* x;
  const int* y;
  int n;
  int rowLo, rowHi;
};

// Fills the polygon when its outline goes down and then up only once around; false for any
// other outline. Every row between top and bottom is then crossed exactly once by an edge
// that runs down (in the outline's order) and once by one that runs up, so each edge writes
// its crossings into one of two tables and each row is one span between its two entries.
bool FillMonotone(const Outline& p, const ClipRect& c) {
  if (!fill_rule::RunsDownAndUpOnce(p.y, p.n)) return false;
  int yTop = p.y[0], yBottom = p.y[0];
  for (int i = 0; i < p.n; ++i) {
    yTop = std::min(yTop, p.y[i]);
    yBottom = std::max(yBottom, p.y[i]);
  }

  const int rowStart = std::max(yTop, p.rowLo);
  const int rowEnd = std::min(yBottom - 1, p.rowHi);
  if (rowStart > rowEnd) return true;
  // Per row from rowStart on: the ceiling and floor of the crossing of the edge running down
  // and of the edge running up. Whichever is left, the span runs from the smaller ceiling to
  // the larger floor.
  int downCeil[kScreenHeight], downFloor[kScreenHeight], upCeil[kScreenHeight], upFloor[kScreenHeight];
  for (int i = 0; i < p.n; ++i) {
    const int j = i + 1 < p.n ? i + 1 : 0;
    if (p.y[i] == p.y[j]) continue;
    const bool descends = p.y[j] > p.y[i];
    const int xt = descends ? p.x[i] : p.x[j], yt = descends ? p.y[i] : p.y[j];
    const int xb = descends ? p.x[j] : p.x[i], yb = descends ? p.y[j] : p.y[i];
    const int r0 = std::max(yt, rowStart), r1 = std::min(yb - 1, rowEnd);
    if (r0 > r1) continue;
    // Rows are counted from rowStart: a pointer moved back by rowStart would lie before the
    // tables, which the language does not allow even unused.
    int* ceilings = descends ? downCeil : upCeil;
    int* floors = descends ? downFloor : upFloor;
    const int dx = xb - xt, dy = yb - yt;
    if (dy < kShortEdge && dx < 65536 && -dx < 65536) {
      // x = xt + k dx / dy in 32.32 fixed point, never below the exact value and above it by
      // less than 1 / dy (see kReciprocalUp): the floor is exact, and adding 1 - 1/dy (rounded
      // so that an exact integer stays below the next one) gives the exact ceiling.
      const std::int64_t step = dx >= 0 ? static_cast<std::int64_t>(dx) * kReciprocalUp[static_cast<std::size_t>(dy)]
                                        : -static_cast<std::int64_t>(-dx) * kReciprocalDown[static_cast<std::size_t>(dy)];
      const std::int64_t toCeiling = (std::int64_t{1} << 32) - static_cast<std::int64_t>(kReciprocalUp[static_cast<std::size_t>(dy)]);
      std::int64_t x = (static_cast<std::int64_t>(xt) << 32) + (r0 - yt) * step;
      for (int k = r0 - rowStart; k <= r1 - rowStart; ++k, x += step) {
        floors[k] = static_cast<int>(x >> 32);
        ceilings[k] = static_cast<int>((x + toCeiling) >> 32);
      }
    } else {
      Edge e;
      SetUpEdge(e, xt, yt, xb, yb, r0);
      for (int k = r0 - rowStart; k <= r1 - rowStart; ++k) {
        floors[k] = e.q;
        ceilings[k] = e.q + (e.r > 0);
        Step(e);
      }
    }
  }

  const int rows = rowEnd - rowStart + 1;
  const bool solid = state.fillPattern == SolidFill;
  const std::uint64_t v = EveryByte(state.fillColour);
  const int cx1 = c.x1, cx2 = c.x2;
  std::uint8_t* row = frame + rowStart * kScreenWidth;
  for (int k = 0; k < rows; ++k, row += kScreenWidth) {
    const int x1 = std::max(std::min(downCeil[k], upCeil[k]), cx1);
    const int x2 = std::min(std::max(downFloor[k], upFloor[k]), cx2);
    if (x1 > x2) continue;
    if (solid)
      FillRun(row + x1, x2 - x1 + 1, v);
    else
      FillPatternSpan(rowStart + k, x1, x2);
  }
  return true;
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

// x, y: room for the numPoints absolute points; edges, keys: room for numPoints entries.
void DrawPolygon(std::uint16_t numPoints, const PointType* points, const ClipRect& c, int* x, int* y,
                 Edge* edges, long long* keys) {
  const int vx = state.viewPort.x1, vy = state.viewPort.y1;
  const int n = numPoints;
  int yMin = points[0].y + vy, yMax = yMin, xMin = points[0].x + vx, xMax = xMin;
  for (int i = 0; i < n; ++i) {
    x[i] = points[i].x + vx;
    y[i] = points[i].y + vy;
    yMin = std::min(yMin, y[i]);
    yMax = std::max(yMax, y[i]);
    xMin = std::min(xMin, x[i]);
    xMax = std::max(xMax, x[i]);
  }
  if (xMax < c.x1 || xMin > c.x2 || yMax < c.y1 || yMin > c.y2) return;

  // A repeated first point closes nothing more than the outline already does.
  const bool closed = n > 1 && x[n - 1] == x[0] && y[n - 1] == y[0];
  const Outline p{x, y, closed ? n - 1 : n, std::max(yMin, c.y1), std::min(yMax, c.y2)};
  const bool plain = state.lineThickness == NormWidth && state.linePattern == 0xFFFF && xMin >= c.x1 &&
                     xMax <= c.x2 && yMin >= c.y1 && yMax <= c.y2;
  if (plain && state.fillPattern == SolidFill && p.n >= 3 && p.n <= kSmallFaceCorners && xMax - xMin < 16 &&
      yMax - yMin < 16 && DrawSmallFace(x, y, p.n, xMin, yMin, xMax, yMax))
    return;
  if (p.n >= 3 && !FillMonotone(p, c)) FillEvenOdd(p, c, edges, keys);

  const int edgeCount = closed ? n - 1 : n;
  for (int i = 0; i < edgeCount; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    if (plain)
      DrawThinLineInside(x[i], y[i], x[j], y[j]);
    else
      DrawLineAbs(x[i], y[i], x[j], y[j], c);
  }
}

}  // namespace

}  // namespace graph_detail

void FillPoly(std::uint16_t numPoints, const PointType* points) {
  using namespace graph_detail;
  MarkScreenChanged();
  if (numPoints == 0 || points == nullptr) return;
  const ClipRect c = CurrentClip();
  if (numPoints <= kLocalPoints) {
    int x[kLocalPoints], y[kLocalPoints];
    Edge edges[kLocalPoints];
    long long keys[kLocalPoints];
    DrawPolygon(numPoints, points, c, x, y, edges, keys);
    return;
  }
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
  DrawPolygon(numPoints, points, c, xs.data(), ys.data(), edges.data(), keys.data());
}

}  // namespace platform
