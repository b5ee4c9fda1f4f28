#include "view/detail/corner_cache.h"

#include <algorithm>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "view/detail/kept_shapes.h"
#include "view/view_settings.h"

namespace view {

namespace corner_cache_detail {

std::uint8_t known[kMaxCells];

}  // namespace corner_cache_detail

using namespace corner_cache_detail;

namespace {

CellCornerPoints corners[kMaxCells];
CellBox boxes[kMaxCells];
CellBox boxesWithH[kMaxCells];
std::int8_t spacing = 0;
bool begun = false;

// The vector code loads the corners as two 16-byte halves and relies on H being first and E last
// in the second.
static_assert(CornerH == 4 && CornerE == 7 && sizeof(CellCornerPoints) == 32);

// The box of the corners but H, which is not projected yet.
CellBox BoxWithoutH(const CellCornerPoints& c) {
#if defined(__SSE2__)
  // C, A, B, D and H, F, G, E as four (x, y) pairs each; E stands in for H.
  const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&c.at[0]));
  // Lane 0 takes E, because H may still hold a point from an earlier projection.
  const __m128i lower = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&c.at[4])),
                                          _MM_SHUFFLE(3, 2, 1, 3));
  __m128i lo = _mm_min_epi16(upper, lower), hi = _mm_max_epi16(upper, lower);
  // Folding the halves, then the neighbours, leaves the extremes of all four pairs in lane 0.
  lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(1, 0, 3, 2)));
  hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(1, 0, 3, 2)));
  lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(2, 3, 0, 1)));
  hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(2, 3, 0, 1)));
  return {static_cast<std::int16_t>(_mm_extract_epi16(lo, 0)), static_cast<std::int16_t>(_mm_extract_epi16(lo, 1)),
          static_cast<std::int16_t>(_mm_extract_epi16(hi, 0)), static_cast<std::int16_t>(_mm_extract_epi16(hi, 1))};
#else
  CellBox b{c.at[CornerE].x, c.at[CornerE].y, c.at[CornerE].x, c.at[CornerE].y};
  for (int k = 0; k < 8; ++k) {
    if (k == CornerH) continue;
    b = {std::min(b.x1, c.at[k].x), std::min(b.y1, c.at[k].y), std::max(b.x2, c.at[k].x), std::max(b.y2, c.at[k].y)};
  }
  return b;
#endif
}

}  // namespace

void BeginCornerCache() {
  // The projection is asked first because asking also records its inputs; skipped on a spacing
  // change, a later return to the older view would pass as unchanged.
  const bool changed = ProjectionChangedSinceAsked() || viewSettings.cellSpacing != spacing;
  if (!changed && begun) return;
  begun = true;
  spacing = viewSettings.cellSpacing;
  ForgetKeptShapes();
  std::fill(std::begin(known), std::end(known), std::uint8_t{0});
}

FaceTests corner_cache_detail::ProjectCell(std::int16_t x, std::int16_t y, std::int16_t z) {
  const std::uint16_t n = CellNumber(x, y, z);
  CellCornerPoints& c = corners[n];
  ProjectCellCorners(x, y, z, spacing, false, c);
  boxes[n] = BoxWithoutH(c);
  const FaceTests tests = TestFaces(c);
  // Plain assignment also drops kCornerH, so H is projected anew. Bottom with lowYWhileTop gives 1
  // + 2 + 4 = 7.
  known[n] = static_cast<std::uint8_t>(kCorners | (tests.bottom ? kBottom : 0) | (tests.lowYWhileTop ? kLowYWhileTop : 0) |
                                       (tests.lowYWhileBottom ? kLowYWhileBottom : 0));
  return tests;
}

void corner_cache_detail::ProjectCornerH(std::int16_t x, std::int16_t y, std::int16_t z) {
  const std::uint16_t n = CellNumber(x, y, z);
  platform::PointType& h = corners[n].at[CornerH];
  // The z offset is negative because world z falls as the grid index rises.
  ProjectPoint(static_cast<std::int16_t>(x - 1), static_cast<std::int16_t>(y - 1), static_cast<std::int16_t>(z - 1),
               spacing, spacing, static_cast<std::int8_t>(-spacing), h.x, h.y);
  const CellBox& b = boxes[n];
  boxesWithH[n] = {std::min(b.x1, h.x), std::min(b.y1, h.y), std::max(b.x2, h.x), std::max(b.y2, h.y)};
  known[n] = static_cast<std::uint8_t>(known[n] | kCornerH);
}

KeptCells KeptCellTables() { return {corners, boxes, boxesWithH}; }

}  // namespace view
