// The fast step as it was before the ring of x-slabs: whole-grid count fields and a decision
// table of a byte per own state and count key. For the benchmark only.
#pragma once

#include "sim/step.h"

namespace simbench {

void ComputePreviousFastGeneration(sim::CellHook hook = nullptr);
void AdvancePreviousFastGeneration(sim::CellHook hook = nullptr);

}  // namespace simbench
