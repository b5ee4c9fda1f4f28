#include "view/detail/view_transform.h"

#include "sim/model.h"
#include "view/scene.h"
#include "view/view_settings.h"
#if defined(VEXA_REAL_SOFT)
#include "view/detail/projection_soft.h"
#else
#include "view/detail/projection_hw.h"
#endif

namespace view {

std::uint8_t LargestExtent = 0;
std::int16_t CellStep = 0;
ViewMatrixType ViewMatrix{};

// Each real type goes through its own projector, whose results are that type's own computation.
namespace {
// Built with ViewMatrix.
#if defined(VEXA_REAL_SOFT)
SoftProjector projector;
#else
HwProjector projector;
#endif
}  // namespace

void ResetViewState() {
  viewSettings = kInitialViewSettings;
  LargestExtent = 0;
  CellStep = 0;
  ViewMatrix = {};
  // Emptied along with ViewMatrix, since it is built from that matrix and the two must match.
  projector = {};
  runPoll = nullptr;
  ResetDrawingOrder();
}

void ComputeViewTransform() {
  const sim::UniverseExtents& e = sim::universe.extents;
  ViewTransformT<platform::Real> t = ComputeViewTransformWith<platform::Real>(
      viewSettings.zoom, viewSettings.turnAngle, viewSettings.tiltAngle, e.x, e.y, e.z);
  LargestExtent = t.largestExtent;
  CellStep = t.cellStep;
  ViewMatrix = t.matrix;
#if defined(VEXA_REAL_SOFT)
  // Build reads the globals, so it follows their assignment; this projector also depends on zoom,
  // step and extent.
  projector.Build(ViewMatrix, viewSettings.zoom, CellStep, LargestExtent);
#else
  projector.Build(ViewMatrix);
#endif
}

void ProjectPoint(std::int16_t i, std::int16_t j, std::int16_t k, std::int8_t di, std::int8_t dj, std::int8_t dk,
                  std::int16_t& sx, std::int16_t& sy) {
  projector.Project(ViewMatrix, CellStep, viewSettings.distance, viewSettings.zoom, viewSettings.centreX,
                    viewSettings.centreY, i, j, k, di, dj, dk, sx, sy);
}

void ProjectCellCorners(std::int16_t x, std::int16_t y, std::int16_t z, std::int8_t spacing, [[maybe_unused]] bool withH,
                        CellCornerPoints& out) {
#if defined(VEXA_REAL_SOFT)
  const auto n = static_cast<std::int8_t>(-spacing);
  // Cell x lies between grid points x - 1 and x. For cell (1, 1, 1) with spacing 1, C is grid
  // point (0, 0, 1) moved by (1, 1, 1), and E is (1, 1, 0) moved by (-1, -1, -1). Without withH,
  // out's corner H keeps its former value.
  const auto x0 = static_cast<std::int16_t>(x - 1);
  const auto y0 = static_cast<std::int16_t>(y - 1);
  const auto z0 = static_cast<std::int16_t>(z - 1);
  ProjectPoint(x0, y0, z, spacing, spacing, spacing, out.at[CornerC].x, out.at[CornerC].y);
  ProjectPoint(x, y0, z, n, spacing, spacing, out.at[CornerA].x, out.at[CornerA].y);
  ProjectPoint(x, y, z, n, n, spacing, out.at[CornerD].x, out.at[CornerD].y);
  ProjectPoint(x0, y, z, spacing, n, spacing, out.at[CornerB].x, out.at[CornerB].y);
  ProjectPoint(x, y, z0, n, n, n, out.at[CornerE].x, out.at[CornerE].y);
  ProjectPoint(x, y0, z0, n, spacing, n, out.at[CornerF].x, out.at[CornerF].y);
  ProjectPoint(x0, y, z0, spacing, n, n, out.at[CornerG].x, out.at[CornerG].y);
  // H is the corner a cube seldom needs.
  if (withH) ProjectPoint(x0, y0, z0, spacing, spacing, n, out.at[CornerH].x, out.at[CornerH].y);
#else
  // Takes the whole cell in one call; withH is not passed on.
  projector.ProjectCell(ViewMatrix, CellStep, viewSettings.distance, viewSettings.zoom, viewSettings.centreX,
                        viewSettings.centreY, x, y, z, spacing, out);
#endif
}

}  // namespace view
