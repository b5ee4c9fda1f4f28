// The engine's step apart from the program's records, for its other front ends (the census, the
// Python module): a World holds one automaton, its universe, rules, neighbourhoods, counter and
// boundary mode, and Advance computes its next generation exactly as AdvanceGeneration does on
// the program's records, bit for bit. Advance keeps no state between calls that another World
// could see: its scratch and the decision tables it takes from a World's rules belong to the
// calling thread, so any number of threads may advance distinct Worlds at once. A thread keeps
// the tables of the last few rule tables and neighbour counts it stepped (eight), so stepping
// Worlds of different rules in turn costs nothing more while they are at most eight.
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace sim {

// One automaton apart from the program's records.
struct World {
  Universe universe{};                 // next equals current outside a step
  RuleTable rules{};
  NeighbourhoodTable neighbourhoods{};
  std::uint8_t cycleLength = 1;        // 1..4
  std::int16_t generationCounter = 0;
  bool wrapped = false;                // opposite faces joined ("ENDLICH"); false = unbounded
};

// One generation, exactly as AdvanceGeneration on the program's records: the neighbourhood entry
// (counter mod cycle length) + 1, every cell decided into `next`, all of `next` copied over
// `current`, the counter + 1 (32,767 passes to -32,768). Safe to call from many threads at once
// on distinct Worlds.
void Advance(World& world);

// The same generation cell by cell, as the rules are stated: the reference that Advance is
// tested against, far slower.
void AdvancePlain(World& world);

// The living cells of `current` inside the extents, by colour; a byte outside 0..3 is no cell of
// any colour.
CellCounts CountCells(const Universe& universe);

}  // namespace sim
