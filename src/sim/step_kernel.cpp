#include "sim/detail/step_kernel.h"

#include "sim/detail/box_step.h"
#include "sim/detail/grid_copy.h"
#include "sim/detail/slab_ring.h"
#include "sim/detail/step_scratch.h"

namespace sim {

KernelChoice ChooseKernel(const StepSetting& s, const GenerationDecisions& d, VectorWidth width) {
  if (s.firstX > s.lastX || s.firstY > s.lastY || s.extentZ == 0) return {width, Kernel::None};
  const bool box = d.singleCount && slabs::BoxCounts(s);
  if (width == VectorWidth::Avx2) {
    if (box) return {width, d.boxClasses ? Kernel::BoxByClasses : Kernel::BoxByEntries};
    return {width, d.singleCount ? Kernel::CountSlabsByShuffles : Kernel::KeySlabs};
  }
  // Compare-and-select pays only over few steps; tables of more take the ring of x-slabs.
  if (kBoxStepAtBaseline && box) {
    if (d.sameResultForEveryState && d.deadSteps.steps >= 0) {
      return {width, s.entry.centre ? Kernel::BoxByResultSteps : Kernel::BoxByResultStepsLessOwnShare};
    }
    if (d.boxSteps.steps >= 0) return {width, Kernel::BoxByEntrySteps};
  }
  if (!d.singleCount) return {width, Kernel::KeySlabs};
  return {width, d.countSteps.steps >= 0 ? Kernel::CountSlabsBySteps : Kernel::CountSlabsByLookUp};
}

bool RunKernel(const KernelChoice& choice, const StepSetting& s, const GenerationDecisions& tables, CellState* next,
               CellState* current, StepScratch& scratch) {
  // The ring's kernels write `next` alone; the decided rows are copied where the rest is kept.
  const auto ring = [&](void (*kernel)(Kernel, const StepSetting&, const GenerationDecisions&, CellState*,
                                        slabs::SlabScratch&)) {
    kernel(choice.kernel, s, tables, next, scratch.slabs);
    if (current == nullptr || !s.restKept) return false;
    CopyDecidedRows(s, next, current);
    return true;
  };
  switch (choice.kernel) {
    case Kernel::None: return current != nullptr && s.restKept;
    case Kernel::CountSlabsBySteps:
    case Kernel::CountSlabsByLookUp: return ring(slabs::StepSlabsBaseline);
#if defined(VEXA_STEP_AVX2)
    case Kernel::KeySlabs:
      return ring(choice.width == VectorWidth::Avx2 ? slabs::StepSlabsAvx2 : slabs::StepSlabsBaseline);
    case Kernel::CountSlabsByShuffles: return ring(slabs::StepSlabsAvx2);
    case Kernel::BoxByClasses:
    case Kernel::BoxByEntries: return slabs::StepBoxAvx2(choice.kernel, s, tables, next, current, scratch.box);
#else
    case Kernel::KeySlabs: return ring(slabs::StepSlabsBaseline);
#endif
#if defined(VEXA_STEP_SSE2)
    case Kernel::BoxByEntrySteps:
    case Kernel::BoxByResultSteps:
    case Kernel::BoxByResultStepsLessOwnShare:
      return slabs::StepBoxSse2(choice.kernel, s, tables, next, current, scratch.box);
#endif
    default: return false;   // kernels this build lacks, which ChooseKernel never names
  }
}

}  // namespace sim
