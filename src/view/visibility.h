// Which cubes of a picture keep at least one pixel when every cube is drawn in the painter's
// order: those with a pixel that no cube drawn after them writes. Only these need drawing; the
// others are painted over completely before the picture ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graph.h"
#include "view/cube_faces.h"

namespace view {

// A living cell's place in the painter's order of one picture.
struct CubeInOrder {
  std::uint16_t cell;  // index of its corners
  FaceChoice faces;
  bool painted;  // false for a state without colours, which draws nothing
};

// visible[n] := cube n of the `count` cubes, in the painter's order and drawn in the view port,
// keeps a pixel. Found front to back: from the last cube drawn to the first, over the pixels the
// cubes after it write. Their corners and boxes are those of the corner cache.
void FindVisibleCubes(const CubeInOrder* cubes, std::size_t count, const platform::ViewPortType& viewPort,
                      std::uint8_t* visible);

}  // namespace view
