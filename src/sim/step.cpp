// The program's entry points of the step, on its records.
#include "sim/step.h"

#include "sim/detail/generation.h"
#include "sim/detail/step_decisions.h"
#include "sim/detail/step_setting.h"
#include "sim/model.h"

namespace sim {

namespace {

// Without a hook and given `current`, whether `current` was made equal to `next` as well.
bool GenerationOfTheProgram(CellHook hook, CellState* current) {
  const StepSetting s = CurrentStepSetting();
  if (hook != nullptr) {
    GenerationWithHook(s, universe.next.data(), hook);
    return false;
  }
  return Generation(s, DecisionsFor(s), universe.next.data(), current);
}

}  // namespace

void ComputeGeneration(CellHook hook) { GenerationOfTheProgram(hook, nullptr); }

void AdvanceGeneration(CellHook hook) {
  // Without a hook no one sees `next` before `current` takes it, so a kernel may fill both at once.
  if (!GenerationOfTheProgram(hook, universe.current.data())) universe.current = universe.next;
  generationCounter = Counted(generationCounter);
}

}  // namespace sim
