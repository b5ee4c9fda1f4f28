#include "view/visibility.h"

#include "view/corner_cache.h"
#include "view/coverage.h"

namespace view {

void FindVisibleCubes(const CubeInOrder* cubes, std::size_t count, const platform::ViewPortType& viewPort,
                      std::uint8_t* visible) {
  ClearCoverage(viewPort);
  const CellCornerPoints* corners = CornerTable();
  const CellBox* boxes = BoxTable();
  const CellBox* boxesWithH = BoxWithHTable();
  KeptShape* shapes = ShapeTable();
  const std::uint32_t generation = CornerGeneration();
  for (std::size_t n = count; n-- > 0;) {
    const CubeInOrder& c = cubes[n];
    const bool usesH = c.faces.bottom || c.faces.lowY;
    visible[n] = c.painted && CoverCube(corners[c.cell], c.faces, usesH ? boxesWithH[c.cell] : boxes[c.cell],
                                        shapes[c.cell], generation);
  }
}

}  // namespace view
