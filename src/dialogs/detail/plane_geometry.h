// Where one plane of the universe lies on the plane editor's grid: the three orientations with
// their columns, rows and cell mapping, the size of a grid cell, the paint area and the box of a
// cell. Plain arithmetic on the extents; nothing here draws or reads the grids.
#pragma once

#include <cstdint>

#include "sim/model.h"
#include "ui/rect.h"

namespace dialogs {

// The plane families; the fixed axis is z, y and x in this order.
enum PlaneOrientation : std::uint8_t {
  kPlaneXY = 1,  // "X,Y Koordinatensystem"
  kPlaneXZ = 2,  // "X,Z Koordinatensystem"
  kPlaneYZ = 3,  // "Y,Z Koordinatensystem"
};

// The square the grid may fill on the editor screen.
inline constexpr ui::Rect kPlaneGridArea{8, 33, 408, 433};

struct PlaneShape {
  int columns, rows;
};

// A slot of the grids, 1-based on each axis.
struct CellPosition {
  int x, y, z;
  friend constexpr bool operator==(const CellPosition&, const CellPosition&) = default;
};

// Columns and rows of the orientation's planes.
PlaneShape ShapeOfPlane(std::uint8_t orientation, const sim::UniverseExtents& extents);
// The extent along the fixed axis: the number of planes (Z, Y, X for orientations 1, 2, 3).
std::uint8_t PlaneCount(std::uint8_t orientation, const sim::UniverseExtents& extents);
// 400 div the largest extent, the same in every orientation.
std::int16_t CellSizeFor(const sim::UniverseExtents& extents);
// The cell in column c and row r (both from 0) of the plane.
CellPosition PlaneCell(std::uint8_t orientation, std::uint8_t plane, const sim::UniverseExtents& extents, int column,
                       int row);

// Where the pointer paints: the grid without its closing lines on the right and at the bottom.
ui::Rect PaintArea(const PlaneShape& shape, std::int16_t cellSize);
// The column and row under a point of the paint area.
int ColumnAt(std::int16_t x, std::int16_t cellSize);
int RowAt(std::int16_t y, std::int16_t cellSize);
// The box drawn for the cell in column c, row r: one pixel inside its grid lines.
ui::Rect CellBox(int column, int row, std::int16_t cellSize);

}  // namespace dialogs
