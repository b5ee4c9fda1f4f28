#include "view/visibility.h"

#include "view/coverage.h"

namespace view {

void FindVisibleCubes(const CubeInOrder* cubes, std::size_t count, const CellCornerPoints* corners,
                      const platform::ViewPortType& viewPort, std::uint8_t* visible) {
  ClearCoverage(viewPort);
  for (std::size_t n = count; n-- > 0;) {
    const CubeInOrder& c = cubes[n];
    visible[n] = c.painted && CoverCube(corners[c.cell], c.faces);
  }
}

}  // namespace view
