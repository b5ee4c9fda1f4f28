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

#include "platform/detail/graph_internal.h"
#include "platform/fill_rule.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::graph_detail {

#if defined(__SSE2__)

namespace {

using fill_rule::kMinor;
using fill_rule::kTile;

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

// The work of DrawSmallFace for `corners` points, or for n when corners is 0: the faces of the
// cubes have four, and with the count known every loop below unrolls.
template <int corners>
bool DrawFace(const int* x, const int* y, int n, int xMin, int yMin, int yMax) {
  const int count = corners > 0 ? corners : n;
  auto next = [&](int i) { return i + 1 < count ? i + 1 : 0; };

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

  // A face on one row has no fill, only its outline.
  if (yMax > yMin) {
    // On the face's rows every column lies in 0..15.
    alignas(16) std::uint8_t left[kTile], end[kTile];
    fill_rule::RowSpans<corners>(x, y, n, top, x0, yMin, left, end);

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
