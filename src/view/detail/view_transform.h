// The rotation of the view transform in the deliverable's real type. Internal to the view: only
// the sources built once per real type include it.
#pragma once

#include "platform/real.h"
#include "view/detail/projection.h"

namespace view {

using ViewMatrixType = Matrix3<platform::Real>;

// Derived by ComputeViewTransform with LargestExtent and CellStep.
extern ViewMatrixType ViewMatrix;

}  // namespace view
