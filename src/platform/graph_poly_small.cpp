// The small faces of a picture of cubes, filled and outlined in one go.
//
// A picture has tens of thousands of faces, nearly all a few pixels across. For a face whose
// box fits in 16 x 16 pixels the general fill and line code spend most of their time on set-up
// and on loops of a few steps each. Here a face is worked on as a tile of 16-pixel rows:
//
// - every edge's crossings with the next 16 rows come from a table of floor(k dx / dy), one
//   16-byte load per edge, so no edge is walked;
// - each row's span becomes a 16-byte mask that is blended into the screen row;
// - the outline's pixel offsets are gathered from a table of the line rule's minor steps into
//   one list and then written in a single loop.
//
// The pixels are exactly those of the general fill and of Line: the fill rule and the line
// rule are the same, only tabulated.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/graph_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::graph_detail {

#if defined(__SSE2__)

namespace {

constexpr int kTile = 16;
constexpr int kSlopes = 2 * kTile - 1;  // dx from -15 to 15

// floor(k dx / dy) for k = 0..15, 1 <= dy <= 15, |dx| <= 15. An edge uses only k < dy, where
// |value| < 15; the rest is saturated to a byte and read only as filler that is overwritten.
struct FloorTable {
  std::int8_t v[kTile][kSlopes][kTile];
};
constexpr FloorTable kFloor = [] {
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
// floor((2 i m + M) / 2M), for i = 0..15 (steps past M repeat the end point).
struct MinorTable {
  std::uint8_t v[kTile][kTile][kTile];
};
constexpr MinorTable kMinor = [] {
  MinorTable t{};
  for (int M = 1; M < kTile; ++M)
    for (int m = 0; m <= M; ++m)
      for (int i = 0; i < kTile; ++i) {
        const int s = std::min(i, M);
        t.v[M][m][i] = static_cast<std::uint8_t>((2 * s * m + M) / (2 * M));
      }
  return t;
}();

// Sixteen set bytes then sixteen clear ones: 16 bytes loaded from kLead + 16 - n have the first
// n set.
alignas(16) constexpr std::array<std::uint8_t, 2 * kTile> kLead = [] {
  std::array<std::uint8_t, 2 * kTile> a{};
  for (int i = 0; i < kTile; ++i) a[static_cast<std::size_t>(i)] = 0xFF;
  return a;
}();

// Step i of a line moves i pixels along its major axis and its minor coordinate along the other:
// offsets i * major and minor * across, by which axis is major and which way the minor runs.
struct Strides {
  alignas(16) std::int16_t major[kTile];  // i * major for i = 0..15
  alignas(16) std::int16_t across[8];     // in every lane
};
constexpr Strides MakeStrides(int major, int across) {
  Strides s{};
  for (int i = 0; i < kTile; ++i) s.major[i] = static_cast<std::int16_t>(i * major);
  for (int i = 0; i < 8; ++i) s.across[i] = static_cast<std::int16_t>(across);
  return s;
}
// [x major][minor coordinate running backwards]
constexpr Strides kStrides[2][2] = {
    {MakeStrides(kScreenWidth, 1), MakeStrides(kScreenWidth, -1)},
    {MakeStrides(1, kScreenWidth), MakeStrides(1, -kScreenWidth)},
};

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m128i FirstBytes(int n) { return Load(kLead.data() + kTile - n); }

// The ceilings and floors of an edge's crossings with the 16 rows from its top row on, its top
// end at tile column xt, written from tile row `row` on (0 < dy < 16, |dx| < 16).
inline void WriteEdge(std::uint8_t* ceilings, std::uint8_t* floors, int xt, int row, int dx, int dy) {
  const __m128i base = _mm_set1_epi8(static_cast<char>(xt));
  const __m128i down = Load(kFloor.v[dy][dx + kTile - 1]);
  // ceil(k dx / dy) = -floor(-k dx / dy)
  const __m128i up = _mm_sub_epi8(_mm_setzero_si128(), Load(kFloor.v[dy][kTile - 1 - dx]));
  Store(floors + row, _mm_add_epi8(base, down));
  Store(ceilings + row, _mm_add_epi8(base, up));
}

// The work of DrawSmallFace for `corners` points, or for n when corners is 0: the faces of the
// cubes have four, and with the count known every loop below unrolls.
template <int corners>
bool DrawFace(const int* x, const int* y, int n, int xMin, int yMin, int yMax) {
  const int count = corners > 0 ? corners : n;
  auto next = [&](int i) { return i + 1 < count ? i + 1 : 0; };
  auto previous = [&](int i) { return i > 0 ? i - 1 : count - 1; };

  // An outline that goes down once and up once travels twice the height, any other more.
  int travel = 0, top = 0;
  for (int i = 0; i < count; ++i) {
    if (y[i] < y[top]) top = i;
    travel += std::abs(y[next(i)] - y[i]);
  }
  if (travel != 2 * (yMax - yMin)) return false;

  // The tile's left column: at the face's left unless that would reach past the screen's edge.
  const int x0 = std::min(xMin, kScreenWidth - kTile);
  std::uint8_t* const tile = frame + yMin * kScreenWidth + x0;

  // Every row from the top to the row above the bottom is crossed by one edge running down
  // (in the outline's order) and by one running up. Each chain is written from the top vertex
  // on, top to bottom, so the filler an edge writes past its last row is overwritten by the next
  // edge of its chain, or lies below the face. A face on one row has no fill, only its outline.
  if (yMax > yMin) {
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
    // floor; on the face's rows all of them lie in 0..15.
    alignas(16) std::uint8_t left[kTile], end[kTile];
    Store(left, _mm_min_epu8(Load(downCeil), Load(upCeil)));
    Store(end, _mm_add_epi8(_mm_max_epu8(Load(downFloor), Load(upFloor)), _mm_set1_epi8(1)));

    const __m128i fill = _mm_set1_epi8(static_cast<char>(state.fillColour));
    std::uint8_t* row = tile;
    for (int k = 0; k < yMax - yMin; ++k, row += kScreenWidth) {
      const __m128i mask = _mm_andnot_si128(FirstBytes(left[k]), FirstBytes(end[k]));
      Store(row, _mm_or_si128(_mm_and_si128(mask, fill), _mm_andnot_si128(mask, Load(row))));
    }
  }

  // The outline: each edge's pixels as offsets from the tile's corner (all of them inside the
  // tile, so none is negative), walked from the end with the smaller major coordinate as Line
  // walks it. The list is padded to whole groups of eight with repeats of its last pixel.
  alignas(16) std::uint16_t offsets[kSmallFaceCorners * kTile + kTile];
  int pixels = 0;
  for (int i = 0; i < count; ++i) {
    const int j = next(i);
    int x1 = x[i], y1 = y[i], x2 = x[j], y2 = y[j];
    const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
    const bool xMajor = adx >= ady;
    if (xMajor ? (x2 < x1) : (y2 < y1)) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const int M = xMajor ? adx : ady, m = xMajor ? ady : adx;
    const bool minorBackwards = xMajor ? y2 < y1 : x2 < x1;
    const Strides& st = kStrides[xMajor][minorBackwards];
    const __m128i minor = Load(kMinor.v[M][m]);
    const __m128i start = _mm_set1_epi16(static_cast<short>((y1 - yMin) * kScreenWidth + (x1 - x0)));
    const __m128i zero = _mm_setzero_si128();
    const __m128i across = Load(st.across);
    const __m128i low = _mm_add_epi16(_mm_add_epi16(start, Load(st.major)),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(minor, zero), across));
    const __m128i high = _mm_add_epi16(_mm_add_epi16(start, Load(st.major + 8)),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(minor, zero), across));
    Store(offsets + pixels, low);
    Store(offsets + pixels + 8, high);
    pixels += M + 1;
  }
  Store(offsets + pixels, _mm_set1_epi16(static_cast<short>(offsets[pixels - 1])));
  const std::uint8_t colour = state.colour;
  for (int k = 0; k < pixels; k += 8) {
    const __m128i o = Load(offsets + k);
    tile[_mm_extract_epi16(o, 0)] = colour;
    tile[_mm_extract_epi16(o, 1)] = colour;
    tile[_mm_extract_epi16(o, 2)] = colour;
    tile[_mm_extract_epi16(o, 3)] = colour;
    tile[_mm_extract_epi16(o, 4)] = colour;
    tile[_mm_extract_epi16(o, 5)] = colour;
    tile[_mm_extract_epi16(o, 6)] = colour;
    tile[_mm_extract_epi16(o, 7)] = colour;
  }
  return true;
}

}  // namespace

bool DrawSmallFace(const int* x, const int* y, int n, int xMin, int yMin, int, int yMax) {
  return n == 4 ? DrawFace<4>(x, y, n, xMin, yMin, yMax) : DrawFace<0>(x, y, n, xMin, yMin, yMax);
}

#else

bool DrawSmallFace(const int*, const int*, int, int, int, int, int) { return false; }

#endif

}  // namespace platform::graph_detail
