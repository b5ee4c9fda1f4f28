// The plane editor's working state: created when the editor opens, passed by reference to its
// parts and to the plane grid, gone when it closes.
#pragma once

#include <cstdint>

#include "dialogs/detail/plane_geometry.h"
#include "sim/model.h"

namespace dialogs {

struct PlaneEditorState {
  std::uint8_t orientation = kPlaneXY;
  std::uint8_t plane = 1;  // along the fixed axis, 1..its extent
  sim::CellState leftState = sim::Blue;
  sim::CellState rightState = sim::Dead;
  std::int16_t cellSize = 0;  // set by every drawing of the grid
};

}  // namespace dialogs
