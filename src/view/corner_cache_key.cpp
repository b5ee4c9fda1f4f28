// The projection's inputs as ProjectPoint reads them, compared entry by entry in the real type:
// equal entries of one sign are the same number, and a NaN is never equal, so an unknown
// projection is always taken as changed.
#include <cmath>

#include "view/detail/corner_cache.h"
#include "view/detail/view_transform.h"
#include "view/view_settings.h"

namespace view {

namespace {

bool SameEntry(const platform::Real& a, const platform::Real& b) {
#if defined(VEXA_REAL_SOFT)
  return a == b;
#else
  return a == b && std::signbit(a.value()) == std::signbit(b.value());
#endif
}

struct Inputs {
  ViewMatrixType matrix;
  std::int16_t cellStep, zoom, centreX, centreY;
  std::uint16_t distance;
};

bool SameInputs(const Inputs& a, const Inputs& b) {
  const Matrix3<platform::Real>& m = a.matrix;
  const Matrix3<platform::Real>& n = b.matrix;
  return SameEntry(m.m11, n.m11) && SameEntry(m.m12, n.m12) && SameEntry(m.m13, n.m13) && SameEntry(m.m21, n.m21) &&
         SameEntry(m.m22, n.m22) && SameEntry(m.m23, n.m23) && SameEntry(m.m31, n.m31) && SameEntry(m.m32, n.m32) &&
         SameEntry(m.m33, n.m33) && a.cellStep == b.cellStep && a.zoom == b.zoom && a.centreX == b.centreX &&
         a.centreY == b.centreY && a.distance == b.distance;
}

Inputs asked{};
bool everAsked = false;

}  // namespace

bool ProjectionChangedSinceAsked() {
  const Inputs now{ViewMatrix, CellStep, viewSettings.zoom, viewSettings.centreX, viewSettings.centreY,
                   viewSettings.distance};
  const bool changed = !everAsked || !SameInputs(now, asked);
  asked = now;
  everAsked = true;
  return changed;
}

}  // namespace view
