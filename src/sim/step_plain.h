// The generation computed cell by cell with ComputeCell, exactly as the rules are stated. The
// fast step must always agree with it; tests and benchmarks compare the two.
#pragma once

#include "sim/step.h"

namespace sim {

void ComputeGenerationPlain(CellHook hook = nullptr);
void AdvanceGenerationPlain(CellHook hook = nullptr);

}  // namespace sim
