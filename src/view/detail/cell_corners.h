// The screen points of the eight corners of a cell's cube, each moved into the cube by the
// spacing along every axis: C, A, D, B on the cell's upper grid layer, E, F, G, H on the lower.
// They are kept in pairs that differ only in X, low X first.
#pragma once

#include "platform/graph.h"

namespace view {

enum CellCorner : int { CornerC, CornerA, CornerB, CornerD, CornerH, CornerF, CornerG, CornerE };
struct CellCornerPoints {
  platform::PointType at[8];  // indexed by CellCorner
};

}  // namespace view
