// The whole-generation step: the ring of x-slabs (slab_ring.h) at the vector width chosen for
// this processor, and the per-cell hook on top of it.
#include <array>

#include "sim/model.h"
#include "sim/slab_ring.h"
#include "sim/step.h"
#include "sim/step_decisions.h"
#include "sim/step_setting.h"
#include "sim/step_width.h"

namespace sim {

namespace {

void StepAtChosenWidth(const StepSetting& s, const GenerationDecisions& tables, CellState* next) {
  switch (StepVectorWidth()) {
#if defined(VEXA_STEP_AVX2)
    case VectorWidth::Avx2: slabs::StepAvx2(s, tables, next); return;
#endif
    default: slabs::StepBaseline(s, tables, next); return;
  }
}

// With a hook, the generation is taken into a copy of `next` and handed over one cell after the
// other in the order of the plain step, the hook running after each.
std::array<CellState, kGridSlots> hookedNext;

}  // namespace

void ComputeGeneration(CellHook hook) {
  const StepSetting s = CurrentStepSetting();
  if (s.extentX == 0 || s.extentY == 0 || s.extentZ == 0) return;
  const GenerationDecisions& tables = DecisionsFor(s);
  if (hook == nullptr) {
    StepAtChosenWidth(s, tables, universe.next.data());
    return;
  }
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
}

void AdvanceGeneration(CellHook hook) {
  ComputeGeneration(hook);
  universe.current = universe.next;
  CountGeneration();
}

}  // namespace sim
