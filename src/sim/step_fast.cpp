// The whole-generation step: the ring of x-slabs (slab_ring.h) at the vector width chosen for
// this processor, and the per-cell hook on top of it.
#include <array>

#include "sim/detail/slab_ring.h"
#include "sim/detail/step_decisions.h"
#include "sim/detail/step_setting.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/step.h"

namespace sim {

namespace {

// Given `current`, whether it was made equal to `next` as well.
bool StepAtChosenWidth(const StepSetting& s, const GenerationDecisions& tables, CellState* next,
                       CellState* current = nullptr) {
  switch (StepVectorWidth()) {
#if defined(VEXA_STEP_AVX2)
    case VectorWidth::Avx2: return slabs::StepAvx2(s, tables, next, current);
#endif
    default: return slabs::StepBaseline(s, tables, next, current);
  }
}

// With a hook, the generation is taken into a copy of `next` and handed over one cell after the
// other in the order of the plain step, the hook running after each.
std::array<CellState, kGridSlots> hookedNext;

// One generation into `next`. Without a hook and given `current`, whether `current` was made
// equal to `next` as well.
bool Generation(CellHook hook, CellState* current) {
  const StepSetting s = CurrentStepSetting();
  if (s.extentX == 0 || s.extentY == 0 || s.extentZ == 0) return false;
  const GenerationDecisions& tables = DecisionsFor(s);
  if (hook == nullptr) return StepAtChosenWidth(s, tables, universe.next.data(), current);
  hookedNext = universe.next;
  StepAtChosenWidth(s, tables, hookedNext.data());
  for (int z = 1; z <= s.extentZ; ++z) {
    for (int y = 1; y <= s.extentY; ++y) {
      for (int x = 1; x <= s.extentX; ++x) {
        const int slot = SlotIndex(x, y, z);
        universe.next[slot] = hookedNext[slot];
        hook();
      }
    }
  }
  return false;
}

}  // namespace

void ComputeGeneration(CellHook hook) { Generation(hook, nullptr); }

void AdvanceGeneration(CellHook hook) {
  // Without a hook no one sees `next` before `current` takes it, so a width may fill both at once.
  if (!Generation(hook, hook == nullptr ? universe.current.data() : nullptr)) universe.current = universe.next;
  CountGeneration();
}

}  // namespace sim
