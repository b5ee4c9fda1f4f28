// Which faces of a picture's cubes keep at least one pixel when every cube is drawn in the
// painter's order: those with a pixel that neither their cube's later faces nor a cube drawn
// after them writes. Only these need drawing; the others are painted over completely before
// the picture ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graph.h"
#include "sim/model.h"
#include "view/detail/corner_cache.h"
#include "view/detail/cube_faces.h"

namespace view {

// A living cell's place in the painter's order of one picture.
struct CubeInOrder {
  std::uint16_t cell;  // index of its corners
  sim::CellState state;
  FaceChoice faces;
  bool painted;  // false for a state without colours, which draws nothing
  // Its faces, by FacesOfCube's numbers (bit f for face f), that keep a pixel: set by
  // FindVisibleCubes. A cube with none is hidden.
  std::uint8_t shows;
};

// Sets `shows` of each of the `count` cubes, in the painter's order and drawn in the view port.
// Found front to back: from the last cube drawn to the first, over the pixels the cubes after it
// write. Their corners and boxes are those kept in `cells`. The corners of the visible cubes go
// to `shown`, the last one drawn first; returns how many there are.
std::size_t FindVisibleCubes(CubeInOrder* cubes, std::size_t count, const platform::ViewPortType& viewPort,
                             const KeptCells& cells, CellCornerPoints* shown);

// ---- The mask underneath ----
//
// The pixels a picture's faces write, one bit each, and a mask of those written so far.
//
// A face's pixels are exactly those FillPoly writes for its closed polygon with a solid line of
// width 1: the interior by the even-odd rule, each edge counting on the rows from its upper end
// up to, not including, its lower end, a left crossing rounded up and a right one down; and the
// outline as Line draws it, walked from the end with the smaller major coordinate, the minor
// coordinate at step i being floor((2 i m + M) / 2M); both cut by the clip rectangle.

// Nothing covered; points are relative to the view port and cut by its clip rectangle (the
// screen's when its clip flag is off).
void ClearCoverage(const platform::ViewPortType& viewPort);

// The cube's faces (FacesOfCube's, bit f for face f) with at least one pixel that was not
// covered yet and that no later face of the cube covers; from now on all are covered. `box`
// holds the corners the faces use, in view-port pixels. A small cube's pixels are kept for
// `cell` (kept_shapes.h) and taken from there while they last.
std::uint8_t CoverCube(const CellCornerPoints& corners, FaceChoice faces, const CellBox& box, std::uint16_t cell);

// Whether a pixel of the clip rectangle is covered: for tests.
bool Covered(int absoluteX, int absoluteY);

}  // namespace view
