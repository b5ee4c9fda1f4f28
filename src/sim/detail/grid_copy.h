// What a generation copies from `next` into `current` beside the rows its kernel decides.
#pragma once

#include "sim/detail/step_setting.h"
#include "sim/model.h"

namespace sim {

// With the decided rows of each decided plane in both grids (their 30 slots; what a row's store
// reaches beyond them holds the same in both), the rest of `next` over `current`; nothing where
// the setting keeps the rest.
void CopyRestOfNext(const StepSetting& s, const CellState* next, CellState* current);

// The decided rows of each decided plane, their 30 slots, from `next` into `current`.
void CopyDecidedRows(const StepSetting& s, const CellState* next, CellState* current);

}  // namespace sim
