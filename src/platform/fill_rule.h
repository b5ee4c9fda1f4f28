// FillPoly's fill rule and the line rule of its outlines, as FillPoly walks them: an edge's
// crossings with successive rows, kept exactly as a whole number and a remainder; and for a
// polygon within 16 x 16 pixels, tables of the crossings of an edge with 16 rows at once and of
// the minor steps of a line. FillPoly draws by them, and the view's mask of the pixels a picture
// writes takes its pixels by them, so that both take the very same pixels.
#pragma once

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::fill_rule {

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

// The edge from (xt, yt) down to (xb, yb), yt < yb, entered at row y0 (yt <= y0 < yb). It counts
// on the rows from its upper end up to, not including, its lower end.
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
// The span between a left and a right crossing: from the ceiling of one to the floor of the
// other.
inline long long SpanStart(long long leftKey) { return (leftKey >> 1) + (leftKey & 1); }
inline long long SpanEnd(long long rightKey) { return rightKey >> 1; }

// Whether the closed outline of n corners runs down once and up once around (every convex one
// does): then each row from its top to the row above its bottom is crossed by exactly one edge
// running down and one running up, and the span between them is its even-odd interior.
inline bool RunsDownAndUpOnce(const int* y, int n) {
  int changes = 0, first = 0, last = 0;
  for (int i = 0; i < n; ++i) {
    const int d = y[i + 1 < n ? i + 1 : 0] - y[i];
    if (d == 0) continue;
    const int s = d > 0 ? 1 : -1;
    if (first == 0)
      first = s;
    else
      changes += s != last;
    last = s;
  }
  changes += first != last;
  return changes == 2;
}

// To the crossing with the next row.
inline void Step(Edge& e) {
  e.q += e.stepQ;
  e.r += e.stepR;
  const bool carry = e.r >= e.dy;
  e.q += carry;
  e.r -= carry ? e.dy : 0;
}

// To the next row, for an edge that also keeps the row it crosses next.
inline void Advance(Edge& e) {
  Step(e);
  ++e.yNext;
}


inline constexpr int kTile = 16;
inline constexpr int kSlopes = 2 * kTile - 1;  // dx from -15 to 15

// floor(k dx / dy) for k = 0..15, 1 <= dy <= 15, |dx| <= 15. An edge uses only k < dy, where
// |value| < 15; the rest is saturated to a byte and read only as filler that is overwritten.
struct FloorTable {
  std::int8_t v[kTile][kSlopes][kTile];
};
inline constexpr FloorTable kFloor = [] {
  FloorTable t{};
  for (int dy = 1; dy < kTile; ++dy)
    for (int dx = -(kTile - 1); dx < kTile; ++dx)
      for (int k = 0; k < kTile; ++k) {
        const int num = k * dx;
        int q = num / dy;
        if (num % dy != 0 && num < 0) --q;
        t.v[dy][dx + kTile - 1][k] = static_cast<std::int8_t>(std::clamp(q, -128, 127));
      }
  return t;
}();

// The line rule's minor coordinate at step i of a line with major length M and minor length m:
// floor((2 i m + M) / 2M), for i = 0..15 (steps past M repeat the end point; a line of one
// point has 0 throughout).
struct MinorTable {
  std::uint8_t v[kTile][kTile][kTile];
};
inline constexpr MinorTable kMinor = [] {
  MinorTable t{};
  for (int M = 1; M < kTile; ++M)
    for (int m = 0; m <= M; ++m)
      for (int i = 0; i < kTile; ++i) {
        const int s = std::min(i, M);
        t.v[M][m][i] = static_cast<std::uint8_t>((2 * s * m + M) / (2 * M));
      }
  return t;
}();

#if defined(__SSE2__)

// The ceilings and floors of an edge's crossings with the 16 rows from its top row on, its top
// end at column xt, written from row `row` on (0 < dy < 16, |dx| < 16).
inline void WriteEdge(std::uint8_t* ceilings, std::uint8_t* floors, int xt, int row, int dx, int dy) {
  const __m128i base = _mm_set1_epi8(static_cast<char>(xt));
  const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFloor.v[dy][dx + kTile - 1]));
  // ceil(k dx / dy) = -floor(-k dx / dy)
  const __m128i up = _mm_sub_epi8(_mm_setzero_si128(),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFloor.v[dy][kTile - 1 - dx])));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(floors + row), _mm_add_epi8(base, down));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(ceilings + row), _mm_add_epi8(base, up));
}

// The interior's span on each row of a polygon of `corners` points (n when corners is 0) whose
// outline runs down once and up once, top corner `top`, from its top row yMin to the row above
// its bottom row yMax: left[k] its first column and end[k] one past its last on row yMin + k,
// columns counted from x0 (each within 0..255 on the polygon's rows); both 16-byte aligned.
//
// Every such row is crossed by one edge running down (in the outline's order) and by one running
// up. Each chain is written from the top corner on, top to bottom, so the filler an edge writes
// past its last row is overwritten by the next edge of its chain, or lies below the polygon.
template <int corners>
inline void RowSpans(const int* x, const int* y, int n, int top, int x0, int yMin, std::uint8_t* left,
                     std::uint8_t* end) {
  const int count = corners > 0 ? corners : n;
  auto next = [&](int i) { return i + 1 < count ? i + 1 : 0; };
  auto previous = [&](int i) { return i > 0 ? i - 1 : count - 1; };
  alignas(16) std::uint8_t downCeil[2 * kTile], downFloor[2 * kTile], upCeil[2 * kTile], upFloor[2 * kTile];
  for (int s = 0, i = top; s < count; ++s, i = next(i)) {
    const int j = next(i);
    if (y[j] > y[i]) WriteEdge(downCeil, downFloor, x[i] - x0, y[i] - yMin, x[j] - x[i], y[j] - y[i]);
  }
  for (int s = 0, j = top; s < count; ++s, j = previous(j)) {
    const int i = previous(j);
    if (y[i] > y[j]) WriteEdge(upCeil, upFloor, x[j] - x0, y[j] - yMin, x[i] - x[j], y[i] - y[j]);
  }
  // Whichever chain is on the left, a row's span runs from the smaller ceiling to the larger
  // floor.
  auto load = [](const std::uint8_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
  _mm_store_si128(reinterpret_cast<__m128i*>(left), _mm_min_epu8(load(downCeil), load(upCeil)));
  _mm_store_si128(reinterpret_cast<__m128i*>(end),
                   _mm_add_epi8(_mm_max_epu8(load(downFloor), load(upFloor)), _mm_set1_epi8(1)));
}

#endif

}  // namespace platform::fill_rule
