// One generation by the kernel chosen for it (step_kernel.h), from a setting's grid and rules
// into a `next` grid: the one piece of code that the program's entry points and World's Advance
// both run. Safe to call from many threads at once on distinct grids.
#pragma once

#include "sim/detail/step_decisions.h"
#include "sim/detail/step_setting.h"
#include "sim/model.h"
#include "sim/step.h"

namespace sim {

// Into `next` (the grid's 27,000 slots, equal to the setting's grid beforehand at every cell), by
// the decisions of the setting (DecisionsFor). Given `current` (the setting's grid), a kernel may
// make it equal to `next` as well, and the result tells whether it did.
bool Generation(const StepSetting& s, const GenerationDecisions& tables, CellState* next, CellState* current);

// Into `next`, handed over one cell after the other in the order of the plain step with the hook
// running after each, each cell's slot already decided.
void GenerationWithHook(const StepSetting& s, CellState* next, CellHook hook);

}  // namespace sim
