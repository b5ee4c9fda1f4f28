// The whole-generation step: the kernel chosen for the setting, the decisions and this
// processor's vector width (step_kernel.h), and the per-cell hook on top of it.
#include <array>

#include "sim/detail/step_decisions.h"
#include "sim/detail/step_kernel.h"
#include "sim/detail/step_setting.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/step.h"

namespace sim {

namespace {

// With a hook, the generation is taken into a copy of `next` and handed over one cell after the
// other in the order of the plain step, the hook running after each.
std::array<CellState, kGridSlots> hookedNext;

// One generation into `next`. Without a hook and given `current`, whether `current` was made
// equal to `next` as well.
bool Generation(CellHook hook, CellState* current) {
  const StepSetting s = CurrentStepSetting();
  const GenerationDecisions& tables = DecisionsFor(s);
  const KernelChoice kernel = ChooseKernel(s, tables, StepVectorWidth());
  if (hook == nullptr) return RunKernel(kernel, s, tables, universe.next.data(), current);
  if (kernel.kernel == Kernel::None) return false;
  hookedNext = universe.next;
  RunKernel(kernel, s, tables, hookedNext.data(), nullptr);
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
