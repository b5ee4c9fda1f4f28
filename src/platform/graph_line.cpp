// Lines: Bresenham over the major axis with both end points, the line style's 16-bit pattern
// and widths 1, 2 and 3.
//
// The pixels of a line never depend on the order of its end points: the walk always starts at
// the end with the smaller major coordinate, and the minor coordinate at step i is
// floor((2 i m + M) / 2M) with M, m the major and minor lengths. Only the style pattern is
// anchored at the first end point as given. A wide line adds pixels across the major axis:
// width 2 one on the side of larger coordinates, width 3 one on each side.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/detail/graph_internal.h"
#include "platform/graph.h"

namespace platform {

namespace graph_detail {

namespace {

constexpr int W = kScreenWidth;

// ceil(2^32 / M) for the short lines of cube outlines, M = 1..255.
constexpr std::array<std::uint64_t, 256> kReciprocal = [] {
  std::array<std::uint64_t, 256> r{};
  for (std::uint64_t M = 1; M < 256; ++M) r[M] = ((1ULL << 32) + M - 1) / M;
  return r;
}();

// Everything inside the clip rectangle, solid: no tests per pixel.
//
// A short line takes its minor coordinate at step i straight from a fixed-point product,
// floor(i m / M + 1/2) as (i S + 2^31) >> 32 with S = m ceil(2^32 / M): the pixels do not depend
// on one another, so nothing waits and no branch guesses. The product's excess stays below
// M^2 / 2^32, less than the 1 / 2M that separates i m / M + 1/2 from the next integer while
// 2 M^3 < 2^32, so the result is exact for every M below 256. Longer lines step the error term.
[[gnu::noinline]] void WalkThin(std::uint8_t* p, int M, int m, int majorStride, int minorStride, std::uint8_t colour) {
  if (M < 256) {
    const std::uint64_t step = static_cast<std::uint64_t>(m) * kReciprocal[static_cast<std::size_t>(M)];
    std::uint64_t acc = 1ULL << 31;
    for (int i = 0; i <= M; ++i, acc += step)
      p[i * majorStride + static_cast<int>(acc >> 32) * minorStride] = colour;
    return;
  }
  int e = M;
  const int twoM = 2 * M, twoMinor = 2 * m, diagonalStride = majorStride + minorStride;
  for (int i = 0; i <= M; ++i) {
    *p = colour;
    e += twoMinor;
    const int stepped = e - twoM;
    const bool carry = stepped >= 0;
    e = carry ? stepped : e;
    p += carry ? diagonalStride : majorStride;
  }
}

void WalkWide(std::uint8_t* p, int M, int m, int majorStride, int minorStride, int lo, int hi,
              int acrossStride, std::uint8_t colour) {
  int e = M;
  const int twoM = 2 * M, twoMinor = 2 * m, diagonalStride = majorStride + minorStride;
  for (int i = 0; i <= M; ++i) {
    for (int k = lo; k <= hi; ++k) p[k * acrossStride] = colour;
    e += twoMinor;
    const int stepped = e - twoM;
    const bool carry = stepped >= 0;
    e = carry ? stepped : e;
    p += carry ? diagonalStride : majorStride;
  }
}

}  // namespace

void DrawThinLineInside(int x1, int y1, int x2, int y2) {
  const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
  const bool xMajor = adx >= ady;
  if (xMajor ? (x2 < x1) : (y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int minorDir = xMajor ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
  std::uint8_t* p = frame + y1 * W + x1;
  if (xMajor)
    WalkThin(p, adx, ady, 1, minorDir * W, state.colour);
  else
    WalkThin(p, ady, adx, W, minorDir, state.colour);
}

void DrawLineAbs(int x1, int y1, int x2, int y2, const ClipRect& c) {
  const int thick = state.lineThickness;
  const int lo = thick == ThickWidth ? -1 : 0;
  const int hi = thick >= 2 ? 1 : 0;
  const std::uint8_t colour = state.colour;
  const std::uint16_t pattern = state.linePattern;

  const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
  const bool xMajor = adx >= ady;
  const bool reversed = xMajor ? (x2 < x1) : (y2 < y1);
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int M = xMajor ? adx : ady;
  const int m = xMajor ? ady : adx;
  const int minorDir = xMajor ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);

  int bx1 = std::min(x1, x2), bx2 = std::max(x1, x2);
  int by1 = std::min(y1, y2), by2 = std::max(y1, y2);
  if (xMajor) {
    by1 += lo;
    by2 += hi;
  } else {
    bx1 += lo;
    bx2 += hi;
  }
  if (bx2 < c.x1 || bx1 > c.x2 || by2 < c.y1 || by1 > c.y2) return;

  const bool inside = bx1 >= c.x1 && bx2 <= c.x2 && by1 >= c.y1 && by2 <= c.y2;
  if (inside && pattern == 0xFFFF) {
    std::uint8_t* p = frame + y1 * W + x1;
    const int majorStride = xMajor ? 1 : W, minorStride = xMajor ? minorDir * W : minorDir;
    if (lo == 0 && hi == 0)
      WalkThin(p, M, m, majorStride, minorStride, colour);
    else
      WalkWide(p, M, m, majorStride, minorStride, lo, hi, xMajor ? W : 1, colour);
    return;
  }

  // The general walk: only the steps whose major coordinate lies inside the clip rectangle,
  // entered at the first of them with the error term computed directly.
  const int a0 = xMajor ? x1 : y1;
  const int b0 = xMajor ? y1 : x1;
  const int majLo = xMajor ? c.x1 : c.y1, majHi = xMajor ? c.x2 : c.y2;
  const int minLo = xMajor ? c.y1 : c.x1, minHi = xMajor ? c.y2 : c.x2;
  const int iLo = std::max(0, majLo - a0);
  const int iHi = std::min(M, majHi - a0);
  if (iLo > iHi) return;

  long long q = 0, e = 0;
  const long long twoM = 2LL * M, twoMinor = 2LL * m;
  if (M > 0) {
    const long long num = twoMinor * iLo + M;
    q = num / twoM;
    e = num % twoM;
  }
  for (int i = iLo; i <= iHi; ++i) {
    const int idx = reversed ? M - i : i;
    if ((pattern >> (15 - (idx & 15))) & 1) {
      const int a = a0 + i;
      const int b = b0 + minorDir * static_cast<int>(q);
      for (int k = lo; k <= hi; ++k) {
        const int bb = b + k;
        if (bb < minLo || bb > minHi) continue;
        if (xMajor)
          frame[bb * W + a] = colour;
        else
          frame[a * W + bb] = colour;
      }
    }
    e += twoMinor;
    if (e >= twoM) {
      e -= twoM;
      ++q;
    }
  }
}

}  // namespace graph_detail

void Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  using namespace graph_detail;
  MarkScreenChanged();
  const int vx = state.viewPort.x1, vy = state.viewPort.y1;
  DrawLineAbs(vx + x1, vy + y1, vx + x2, vy + y2, CurrentClip());
}

}  // namespace platform
