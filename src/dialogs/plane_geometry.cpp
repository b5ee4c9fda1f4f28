#include "dialogs/detail/plane_geometry.h"

namespace dialogs {

namespace {

std::int16_t At(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

PlaneShape ShapeOfPlane(std::uint8_t orientation, const sim::UniverseExtents& e) {
  switch (orientation) {
    case kPlaneXY: return {e.y, e.x};
    case kPlaneXZ: return {e.x, e.z};
    default: return {e.y, e.z};
  }
}

std::uint8_t PlaneCount(std::uint8_t orientation, const sim::UniverseExtents& e) {
  switch (orientation) {
    case kPlaneXY: return e.z;
    case kPlaneXZ: return e.y;
    default: return e.x;
  }
}

std::int16_t CellSizeFor(const sim::UniverseExtents& e) {
  int largest = e.x;
  if (e.y > largest) largest = e.y;
  if (e.z > largest) largest = e.z;
  return At(400 / largest);
}

// In the two upright orientations the top row is the top layer (z = Z); in orientation 2 the
// leftmost column holds x = X, so that the plane reads as seen from the high-y side.
CellPosition PlaneCell(std::uint8_t orientation, std::uint8_t plane, const sim::UniverseExtents& e, int column,
                       int row) {
  switch (orientation) {
    case kPlaneXY: return {row + 1, column + 1, plane};
    case kPlaneXZ: return {e.x - column, plane, e.z - row};
    default: return {plane, column + 1, e.z - row};
  }
}

ui::Rect PaintArea(const PlaneShape& shape, std::int16_t cellSize) {
  return {kPlaneGridArea.x1, kPlaneGridArea.y1, At(kPlaneGridArea.x1 - 1 + shape.columns * cellSize),
          At(kPlaneGridArea.y1 - 1 + shape.rows * cellSize)};
}

int ColumnAt(std::int16_t x, std::int16_t cellSize) { return (x - kPlaneGridArea.x1) / cellSize; }

int RowAt(std::int16_t y, std::int16_t cellSize) { return (y - kPlaneGridArea.y1) / cellSize; }

ui::Rect CellBox(int column, int row, std::int16_t cellSize) {
  return {At(kPlaneGridArea.x1 + 1 + column * cellSize), At(kPlaneGridArea.y1 + 1 + row * cellSize),
          At(kPlaneGridArea.x1 - 1 + (column + 1) * cellSize), At(kPlaneGridArea.y1 - 1 + (row + 1) * cellSize)};
}

}  // namespace dialogs
