#include "view/view_settings.h"

#include "sim/model.h"
#if defined(VEXA_REAL_SOFT)
#include "view/projection_soft.h"
#endif

namespace view {

ViewSettings viewSettings = kInitialViewSettings;

std::uint8_t LargestExtent = 0;
std::int16_t CellStep = 0;
ViewMatrixType ViewMatrix{};

// On the hardware unit a product costs less than fetching it from a table (measured by the view
// benchmark), so it projects directly; the software real goes through its own projector, whose
// results are the 48-bit computation's.
#if defined(VEXA_REAL_SOFT)
namespace {
// Built with ViewMatrix.
SoftProjector projector;
}  // namespace
#endif

void ComputeViewTransform() {
  const sim::UniverseExtents& e = sim::universe.extents;
  ViewTransformT<platform::Real> t = ComputeViewTransformWith<platform::Real>(
      viewSettings.zoom, viewSettings.turnAngle, viewSettings.tiltAngle, e.x, e.y, e.z);
  LargestExtent = t.largestExtent;
  CellStep = t.cellStep;
  ViewMatrix = t.matrix;
#if defined(VEXA_REAL_SOFT)
  projector.Build(ViewMatrix, viewSettings.zoom, CellStep, LargestExtent);
#endif
}

void ProjectPoint(std::int16_t i, std::int16_t j, std::int16_t k, std::int8_t di, std::int8_t dj, std::int8_t dk,
                  std::int16_t& sx, std::int16_t& sy) {
#if defined(VEXA_REAL_SOFT)
  projector.Project(ViewMatrix, CellStep, viewSettings.distance, viewSettings.zoom, viewSettings.centreX,
                    viewSettings.centreY, i, j, k, di, dj, dk, sx, sy);
#else
  ProjectPointDirect(ViewMatrix, CellStep, viewSettings.distance, viewSettings.zoom, viewSettings.centreX,
                     viewSettings.centreY, i, j, k, di, dj, dk, sx, sy);
#endif
}

}  // namespace view
