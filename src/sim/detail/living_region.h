// A World's generation restricted to the region around its slots that are not dead (world.h).
#pragma once

#include <cstdint>

#include "sim/detail/step_decisions.h"
#include "sim/detail/step_setting.h"
#include "sim/world.h"

namespace sim {

// Whether the generation of `s`, computed from `counter`, is restricted: then the setting decides
// the planes and rows around the region alone and keeps the rest. The region is made to name the
// counter after the generation.
bool RestrictToRegion(LivingRegion& region, StepSetting& s, const GenerationDecisions& tables, std::int16_t counter);

// After a restricted generation, whose cells are now in the setting's grid: the region of the
// next.
void KeepRegion(LivingRegion& region, const StepSetting& s);

}  // namespace sim
