// The pixels a picture's faces write, one bit each, and a mask of those written so far.
//
// A face's pixels are exactly those FillPoly writes for its closed polygon with a solid line of
// width 1: the interior by the even-odd rule, each edge counting on the rows from its upper end
// up to, not including, its lower end, a left crossing rounded up and a right one down; and the
// outline as Line draws it, walked from the end with the smaller major coordinate, the minor
// coordinate at step i being floor((2 i m + M) / 2M); both cut by the clip rectangle.
#pragma once

#include "platform/graph.h"
#include "view/corner_cache.h"
#include "view/cube_faces.h"

namespace view {

// Nothing covered; points are relative to the view port and cut by its clip rectangle (the
// screen's when its clip flag is off).
void ClearCoverage(const platform::ViewPortType& viewPort);

// True when at least one pixel of the cube's faces (FacesOfCube) was not covered yet; from now
// on all are. `box` holds the corners the faces use, in view-port pixels. A small cube's pixels
// are kept in `kept` for the corners of `generation` and taken from there while they last.
bool CoverCube(const CellCornerPoints& corners, FaceChoice faces, const CellBox& box, KeptShape& kept,
               std::uint32_t generation);

// Whether a pixel of the clip rectangle is covered: for tests.
bool Covered(int absoluteX, int absoluteY);

}  // namespace view
