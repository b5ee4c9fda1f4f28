// The generation step: every cell of the universe decided from its neighbours in `current` and
// the rules, into `next`; advancing copies `next` over `current` and counts the generation.
#pragma once

#include <cstdint>

namespace sim {

using CellHook = void (*)();   // optional per-cell hook, nullptr = none

// x, y, z each 1..extent. Writes `next` at the cell only when a rule fires.
void ComputeCell(int x, int y, int z);
// Every cell of the universe; a hook runs after each cell, z outermost, then y, then x innermost,
// with that cell's slot of `next` already decided. The counts of a generation are taken from
// `current` before the first cell is decided, so a hook must not change the grids.
void ComputeGeneration(CellHook hook = nullptr);
// ComputeGeneration, then all 27,000 bytes of `next` into `current`, then the counter + 1.
void AdvanceGeneration(CellHook hook = nullptr);

// The neighbourhood entry (1..cycle length) that the next generation uses.
int ActiveNeighbourhoodEntry();

}  // namespace sim
