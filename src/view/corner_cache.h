// The corners of the cells' cubes, as ProjectCellCorners and ProjectPoint give them, kept from
// one picture to the next while the projection and the cell spacing stay the same: a run draws
// generation after generation in one view, and most of a picture's time would go into
// projecting the same corners again.
#pragma once

#include <cstdint>

#include "sim/model.h"
#include "view/cell_corners.h"

namespace view {

constexpr int kMaxCells = sim::kMaxExtent * sim::kMaxExtent * sim::kMaxExtent;

// The number of cell (x, y, z), 1-based, in the tables below: x varies fastest, as in the
// painter's rows.
constexpr std::uint16_t CellNumber(std::int16_t x, std::int16_t y, std::int16_t z) {
  return static_cast<std::uint16_t>(((z - 1) * sim::kMaxExtent + (y - 1)) * sim::kMaxExtent + (x - 1));
}

// At the start of a picture: the corners kept so far are forgotten when the projection or the
// spacing changed since the last picture.
void BeginCornerCache();
// Cell (x, y, z)'s corners, projected now unless kept; corner H too when withH is set.
const CellCornerPoints& CachedCorners(std::int16_t x, std::int16_t y, std::int16_t z, bool withH);
// Every cell's corners by its number; valid for the cells asked for since BeginCornerCache.
const CellCornerPoints* CornerTable();

// Whether ProjectPoint may give other points than when this was last asked: the rotation, the
// scale or the settings it reads changed. Built per real type.
bool ProjectionChangedSinceAsked();

}  // namespace view
