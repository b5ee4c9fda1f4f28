#include "view/corner_cache.h"

#include <algorithm>

#include "view/view_settings.h"

namespace view {

namespace {

CellCornerPoints corners[kMaxCells];
// The generation in which a cell's corners (all but H), and its H, were projected; 0 never.
std::uint32_t projected[kMaxCells];
std::uint32_t projectedH[kMaxCells];
std::uint32_t generation = 0;
std::int8_t spacing = 0;

}  // namespace

void BeginCornerCache() {
  const bool changed = ProjectionChangedSinceAsked() || viewSettings.cellSpacing != spacing;
  if (!changed && generation != 0) return;
  spacing = viewSettings.cellSpacing;
  if (++generation == 0) {
    std::fill(std::begin(projected), std::end(projected), 0u);
    std::fill(std::begin(projectedH), std::end(projectedH), 0u);
    generation = 1;
  }
}

const CellCornerPoints& CachedCorners(std::int16_t x, std::int16_t y, std::int16_t z, bool withH) {
  const std::uint16_t n = CellNumber(x, y, z);
  CellCornerPoints& c = corners[n];
  if (projected[n] != generation) {
    ProjectCellCorners(x, y, z, spacing, false, c);
    projected[n] = generation;
  }
  if (withH && projectedH[n] != generation) {
    ProjectPoint(static_cast<std::int16_t>(x - 1), static_cast<std::int16_t>(y - 1), static_cast<std::int16_t>(z - 1),
                 spacing, spacing, static_cast<std::int8_t>(-spacing), c.at[CornerH].x, c.at[CornerH].y);
    projectedH[n] = generation;
  }
  return c;
}

const CellCornerPoints* CornerTable() { return corners; }

}  // namespace view
