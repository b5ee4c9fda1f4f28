// The generation computed cell by cell, exactly as the rules are stated. The fast step must
// always agree with it; tests and benchmarks compare the two.
#pragma once

#include <cstdint>

#include "sim/detail/step_setting.h"
#include "sim/step.h"

namespace sim {

// The state the cell (x, y, z) takes from the setting's grid and rules, or kNoRuleFires (also for
// a position outside the universe).
std::uint8_t PlainDecision(const StepSetting& s, int x, int y, int z);

// Every cell of the universe in the order of ComputeGeneration into `next`, the hook after each.
void PlainGeneration(const StepSetting& s, CellState* next, CellHook hook);

// On the program's records.
void ComputeGenerationPlain(CellHook hook = nullptr);
void AdvanceGenerationPlain(CellHook hook = nullptr);

}  // namespace sim
