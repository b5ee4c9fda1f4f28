// The least work any generation step of this program must do, as a yardstick for the step: read
// every slot of `current` inside the extents once, write `next` there, then copy all of `next`
// over `current` and count the generation, as callers rely on `next` equalling `current`. It
// decides nothing: every cell keeps its state. For the benchmark only.
#pragma once

namespace simbench {

void AdvanceFloorGeneration();

}  // namespace simbench
