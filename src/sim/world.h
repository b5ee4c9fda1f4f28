// The engine's step apart from the program's records, for its other front ends (the census, the
// Python module): a World holds one automaton, its universe, rules, neighbourhoods, counter and
// boundary mode, and Advance computes its next generation exactly as AdvanceGeneration does on
// the program's records, bit for bit. Advance keeps no state between calls that another World
// could see: its scratch and the decision tables it takes from a World's rules belong to the
// calling thread, so any number of threads may advance distinct Worlds at once. A thread keeps
// the tables of the last few rule tables and neighbour counts it stepped (eight), so stepping
// Worlds of different rules in turn costs nothing more while they are at most eight.
//
// The living region. A soup in a small box of a large universe leaves most of the universe dead
// for most of its life, and where the rules keep a dead cell with no living neighbour dead
// (almost every rule table does), no cell changes away from the slots that are not dead. Advance
// then computes only the planes (x) and rows (y) around them, one cell beyond the region that
// holds them, clipped to the extents; wrapped, a region that reaches a face takes in the whole
// axis, as the cells across the join are its neighbours. It keeps that region in the World
// (`region`) from one generation to the next, and computes the generation whole where the rules
// do not keep dead cells dead or where the region would cover most of the universe. Nothing of
// this changes the result: the region only saves work.
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace sim {

// Planes firstX..lastX and rows firstY..lastY of the grid (0..29); none where firstX > lastX.
struct GridBox {
  std::uint8_t firstX = 1, lastX = 0, firstY = 1, lastY = 0;
};

// Where Advance last found the slots that are not dead, among those a generation reads in either
// boundary mode (planes 0..extent X + 1, rows 0..extent Y + 1; a row counts with any of its 30
// slots). It holds for the counter and extents it names and is looked for anew when either
// differs: a World given a new universe with its counter set needs nothing more. A World whose
// cells change between two generations with its counter left as it is must have its region
// cleared (world.region = {}), or the next generation may miss cells.
struct LivingRegion {
  bool known = false;
  std::int16_t counter = 0;
  UniverseExtents extents{};
  GridBox cells{};    // within planes 1..extent X and rows 1..extent Y
  GridBox border{};   // in planes 0 and extent X + 1 or rows 0 and extent Y + 1, which no step changes
  // Generations still to compute whole before the region is looked for again, after one whose
  // region covered most of the universe.
  std::uint8_t wholeGenerations = 0;
};

// One automaton apart from the program's records.
struct World {
  Universe universe{};                 // next equals current outside a step
  RuleTable rules{};
  NeighbourhoodTable neighbourhoods{};
  std::uint8_t cycleLength = 1;        // 1..4
  std::int16_t generationCounter = 0;
  bool wrapped = false;                // opposite faces joined ("ENDLICH"); false = unbounded
  LivingRegion region{};               // kept by Advance
};

// One generation, exactly as AdvanceGeneration on the program's records: the neighbourhood entry
// (counter mod cycle length) + 1, every cell decided into `next`, `next` copied over `current`,
// the counter + 1 (32,767 passes to -32,768). `next` must equal `current` beforehand, as it does
// outside a step; where the generation is restricted to the living region, the slots outside it
// are left as they are in both grids. Safe to call from many threads at once on distinct Worlds.
void Advance(World& world);

// The same generation cell by cell, as the rules are stated: the reference that Advance is
// tested against, far slower. It neither reads nor keeps the region.
void AdvancePlain(World& world);

// Whether the region describes the world as it is: found for its counter and its extents.
bool RegionHolds(const World& world);

// The living cells of `current` inside the extents, by colour; a byte outside 0..3 is no cell of
// any colour.
CellCounts CountCells(const Universe& universe);
// The same of a World's universe, read only in the planes and rows of its region where that holds
// (after Advance, with nothing changed since): a run counting every generation of a small pattern
// counts a few rows, not 784.
CellCounts CountCells(const World& world);

}  // namespace sim
