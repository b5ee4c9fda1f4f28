#include "sim/detail/step_width.h"

#include <atomic>

namespace sim {

namespace {

VectorWidth Widest() {
#if defined(VEXA_STEP_AVX2)
  // The check includes the operating system's support for the wider registers.
  if (__builtin_cpu_supports("avx2")) return VectorWidth::Avx2;
#endif
  return VectorWidth::Baseline;
}

// Found at the first step rather than at start-up, so no order of static initialisation matters;
// threads that step at once find the same width, and read it as a whole.
constexpr int kNotChosen = -1;
std::atomic<int> chosen{kNotChosen};

}  // namespace

bool VectorWidthAvailable(VectorWidth w) { return w == VectorWidth::Baseline || Widest() == VectorWidth::Avx2; }

VectorWidth StepVectorWidth() {
  int w = chosen.load(std::memory_order_relaxed);
  if (w == kNotChosen) {
    w = static_cast<int>(Widest());
    chosen.store(w, std::memory_order_relaxed);
  }
  return static_cast<VectorWidth>(w);
}

bool UseVectorWidth(VectorWidth w) {
  if (!VectorWidthAvailable(w)) return false;
  chosen.store(static_cast<int>(w), std::memory_order_relaxed);
  return true;
}

void UseWidestVectorWidth() { chosen.store(static_cast<int>(Widest()), std::memory_order_relaxed); }

}  // namespace sim
