#include "view/corner_cache.h"

#include <algorithm>
#include <iterator>

#include "view/kept_shapes.h"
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

}  // namespace

void BeginCornerCache() {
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
  CellBox b{c.at[CornerE].x, c.at[CornerE].y, c.at[CornerE].x, c.at[CornerE].y};
  for (int k = 0; k < 8; ++k) {
    if (k == CornerH) continue;
    b = {std::min(b.x1, c.at[k].x), std::min(b.y1, c.at[k].y), std::max(b.x2, c.at[k].x), std::max(b.y2, c.at[k].y)};
  }
  boxes[n] = b;
  const FaceTests tests = TestFaces(c);
  known[n] = static_cast<std::uint8_t>(kCorners | (tests.bottom ? kBottom : 0) | (tests.lowYWhileTop ? kLowYWhileTop : 0) |
                                       (tests.lowYWhileBottom ? kLowYWhileBottom : 0));
  return tests;
}

void corner_cache_detail::ProjectCornerH(std::int16_t x, std::int16_t y, std::int16_t z) {
  const std::uint16_t n = CellNumber(x, y, z);
  platform::PointType& h = corners[n].at[CornerH];
  ProjectPoint(static_cast<std::int16_t>(x - 1), static_cast<std::int16_t>(y - 1), static_cast<std::int16_t>(z - 1),
               spacing, spacing, static_cast<std::int8_t>(-spacing), h.x, h.y);
  const CellBox& b = boxes[n];
  boxesWithH[n] = {std::min(b.x1, h.x), std::min(b.y1, h.y), std::max(b.x2, h.x), std::max(b.y2, h.y)};
  known[n] = static_cast<std::uint8_t>(known[n] | kCornerH);
}

KeptCells KeptCellTables() { return {corners, boxes, boxesWithH}; }

}  // namespace view
