// The generation computed cell by cell with ComputeCell, exactly as the rules are stated. The
// fast step must always agree with it; tests and benchmarks compare the two.
#pragma once

#include <cstdint>

#include "sim/step.h"

namespace sim {

// The state the cell (x, y, z) takes from `current` and the tables, or kNoRuleFires (also for a
// position outside the universe).
std::uint8_t PlainDecision(int x, int y, int z);

void ComputeGenerationPlain(CellHook hook = nullptr);
void AdvanceGenerationPlain(CellHook hook = nullptr);

}  // namespace sim
