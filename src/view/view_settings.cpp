#include "view/view_settings.h"

#include "sim/model.h"
#if defined(VEXA_REAL_SOFT)
#include "view/projection_soft.h"
#else
#include "view/projection_hw.h"
#endif

namespace view {

ViewSettings viewSettings = kInitialViewSettings;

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

void ComputeViewTransform() {
  const sim::UniverseExtents& e = sim::universe.extents;
  ViewTransformT<platform::Real> t = ComputeViewTransformWith<platform::Real>(
      viewSettings.zoom, viewSettings.turnAngle, viewSettings.tiltAngle, e.x, e.y, e.z);
  LargestExtent = t.largestExtent;
  CellStep = t.cellStep;
  ViewMatrix = t.matrix;
#if defined(VEXA_REAL_SOFT)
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
  const auto x0 = static_cast<std::int16_t>(x - 1);
  const auto y0 = static_cast<std::int16_t>(y - 1);
  const auto z0 = static_cast<std::int16_t>(z - 1);
  struct Corner {
    CellCorner name;
    std::int16_t i, j, k;
    std::int8_t di, dj, dk;
  };
  // H last: it is the one a cube seldom needs.
  const Corner corners[8] = {
      {CornerC, x0, y0, z, spacing, spacing, spacing}, {CornerA, x, y0, z, n, spacing, spacing},
      {CornerD, x, y, z, n, n, spacing},               {CornerB, x0, y, z, spacing, n, spacing},
      {CornerE, x, y, z0, n, n, n},                    {CornerF, x, y0, z0, n, spacing, n},
      {CornerG, x0, y, z0, spacing, n, n},             {CornerH, x0, y0, z0, spacing, spacing, n}};
  const int count = withH ? 8 : 7;
  for (int c = 0; c < count; ++c) {
    const Corner& p = corners[c];
    projector.Project(ViewMatrix, CellStep, viewSettings.distance, viewSettings.zoom, viewSettings.centreX,
                      viewSettings.centreY, p.i, p.j, p.k, p.di, p.dj, p.dk, out.at[p.name].x, out.at[p.name].y);
  }
#else
  projector.ProjectCell(ViewMatrix, CellStep, viewSettings.distance, viewSettings.zoom, viewSettings.centreX,
                        viewSettings.centreY, x, y, z, spacing, out);
#endif
}

}  // namespace view
