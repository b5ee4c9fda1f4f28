#include "sim/detail/step_width.h"

namespace sim {

namespace {

VectorWidth Widest() {
#if defined(VEXA_STEP_AVX2)
  // The check includes the operating system's support for the wider registers.
  if (__builtin_cpu_supports("avx2")) return VectorWidth::Avx2;
#endif
  return VectorWidth::Baseline;
}

// Found at the first step rather than at start-up, so no order of static initialisation matters.
bool chosen = false;
VectorWidth width = VectorWidth::Baseline;

}  // namespace

bool VectorWidthAvailable(VectorWidth w) { return w == VectorWidth::Baseline || Widest() == VectorWidth::Avx2; }

VectorWidth StepVectorWidth() {
  if (!chosen) UseWidestVectorWidth();
  return width;
}

bool UseVectorWidth(VectorWidth w) {
  if (!VectorWidthAvailable(w)) return false;
  width = w;
  chosen = true;
  return true;
}

void UseWidestVectorWidth() {
  width = Widest();
  chosen = true;
}

}  // namespace sim
